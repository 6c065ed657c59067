/*
 * Saves liveryList as the liveries catalogue XML file and loads it back. The writer adds a meta
 * block and a <liveries> element with one <liv> per livery; the reader clears liveryList, refills
 * it from those elements and sorts it. Missing file, element, attribute or liveries raise a
 * UserErrorException with its own code.
 */
#include "liveries/liveries_file.h"

#include <pugixml.hpp>

#include <string>
#include <tuple>

#include "core/data_paths.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/log.h"
#include "core/meta_block.h"
#include "core/text_files.h"
#include "liveries/liveries_state.h"
#include "liveries/livery_data.h"
#include "platform/os/path_text.h"

namespace {

// Codes carried by the UserErrorExceptions raised while reading the catalogue.
constexpr int kNotFoundCode = 51;
constexpr int kNoLiveriesElementCode = 52;
constexpr int kNoLiveriesCode = 533;
constexpr int kMissingAttributeCode = 999;

constexpr const char* kLiveryElement = "liv";

// cargo is written only when true and atcid only when non-empty; the reader turns either missing
// into false or "", so both survive the round trip.
void lf_appendLivery(pugi::xml_node liveries, const LiveryData& livery) {
    pugi::xml_node element = liveries.append_child(kLiveryElement);
    element.append_attribute("airl").set_value(livery.airline.c_str());
    element.append_attribute("type").set_value(livery.model.c_str());
    if (livery.cargo) {
        element.append_attribute("cargo").set_value("true");
    }
    element.append_attribute("title").set_value(livery.title.c_str());
    if (!livery.atcId.empty()) {
        element.append_attribute("atcid").set_value(livery.atcId.c_str());
    }
}

// The value is copied into a std::string so it outlives the document.
std::string lf_requiredAttribute(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) {
        throw qrx::UserErrorException(kMissingAttributeCode,
                                      fmtlib::format("Missing required attribute '{}' in <{}>", name, element.name()));
    }
    return attribute.value();
}

}  // namespace

bool writeLiveriesScanned() {
    // An empty list leaves any existing catalogue file untouched.
    if (liveryList.empty()) {
        return false;
    }
    pugi::xml_document document;
    gf_writeMetaBlock(document);
    pugi::xml_node liveries = document.append_child("liveries");
    for (const LiveryData& livery : liveryList) {
        lf_appendLivery(liveries, livery);
    }
    const auto& path = dataPaths.liveriesCatalogFile;
    // False when the file could not be replaced, and nothing is logged.
    if (!gf_replaceXmlFile(document, path)) {
        return false;
    }
    gf_writeLogPlain(fmtlib::format("{} liveries in {}", liveryList.size(), platform::utf8FromPath(path)));
    return true;
}

void readLiveriesScanned() {
    liveryList.clear();
    const auto& path = dataPaths.liveriesCatalogFile;
    pugi::xml_document document;
    if (!document.load_file(path.c_str())) {
        throw qrx::UserErrorException(kNotFoundCode, fmtlib::format("File {} not found", platform::utf8FromPath(path)));
    }
    (void)(gf_readMetaInfo(document, meta::author) && gf_readMetaInfo(document, meta::date) &&
           gf_readMetaInfo(document, meta::version));
    const pugi::xml_node liveries = document.child("liveries");
    if (!liveries) {
        throw qrx::UserErrorException(kNoLiveriesElementCode, fmtlib::format("{} does not contain a <liveries> section",
                                                                             platform::utf8FromPath(path)));
    }
    // Children of <liveries> with another name are skipped.
    for (const pugi::xml_node element : liveries.children(kLiveryElement)) {
        LiveryData livery;
        livery.airline = lf_requiredAttribute(element, "airl");
        livery.model = lf_requiredAttribute(element, "type");
        livery.title = lf_requiredAttribute(element, "title");
        // pugixml gives "" and false for a missing attribute, so these two are optional.
        livery.atcId = element.attribute("atcid").value();
        livery.cargo = element.attribute("cargo").as_bool();
        liveryList.push_back(std::move(livery));
    }
    // Thrown also when <liveries> exists but holds no <liv>.
    if (liveryList.empty()) {
        throw qrx::UserErrorException(kNoLiveriesCode, platform::utf8FromPath(path) + " does not contain liveries");
    }
    gf_sortLiveryList();
    gf_writeLogPlain(fmtlib::format("{} liveries read from {}", liveryList.size(), platform::utf8FromPath(path)));
}

void gf_sortLiveryList() {
    // Ordered by airline, then model, then title; std::list::sort is stable, so records equal in
    // all three keep their order.
    liveryList.sort([](const LiveryData& a, const LiveryData& b) {
        return std::tie(a.airline, a.model, a.title) < std::tie(b.airline, b.model, b.title);
    });
}
