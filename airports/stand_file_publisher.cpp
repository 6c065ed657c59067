/*
 * Reads the publisher named in a stand XML file and, when there is none, describes what else the
 * file says about its maker. gf_readPublisher returns the "publisher" parameter, or empty text
 * when the file does not load or has no such parameter. gf_readPublisherDetails returns empty text
 * when a real publisher is present. Otherwise it returns the manufacturer and creator values, or a
 * not-found message when the file does not load.
 */
#include "airports/stand_file_publisher.h"

#include <pugixml.hpp>

#include "airports/stand_file.h"
#include "core/format.h"
#include "platform/os/path_text.h"

namespace {

// Shorter makers' names say nothing about who made the scenery.
constexpr std::size_t kTellingNameLength = 4;

}  // namespace

std::string gf_readPublisher(const std::filesystem::path& path) {
    pugi::xml_document document;
    if (!document.load_file(path.c_str())) {
        return {};
    }
    return readStringParameter(document, "publisher").value_or("");
}

std::string gf_readPublisherDetails(const std::filesystem::path& path) {
    pugi::xml_document document;
    if (!document.load_file(path.c_str())) {
        return fmtlib::format("'{}' not found)", platform::utf8FromPath(path));
    }
    const std::optional<std::string> publisher = readStringParameter(document, "publisher");
    // A missing publisher and the kUnknownPublisher value both go on to the manufacturer and
    // creator checks.
    if (publisher && *publisher != kUnknownPublisher) {
        return {};
    }
    const std::string manufacturer = readStringParameter(document, "manufacturer").value_or("");
    const std::string creator = readStringParameter(document, "creator").value_or("");
    // Either name reaching four characters is enough: manufacturer "Aero" (4) with an empty
    // creator is reported, but "ABC" (3) with "XY" (2) gives empty text.
    if (manufacturer.size() < kTellingNameLength && creator.size() < kTellingNameLength) {
        return {};
    }
    return fmtlib::format("{}={}, {}={}", "manufacturer", manufacturer, "creator", creator);
}
