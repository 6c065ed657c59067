/*
 * Takes QNH values from JSON datagrams and publishes a plausible one to the traffic reader, the
 * simulator link and the main window. processDatagram parses a datagram, reads its "QNH" member as
 * an integer, a float or the leading integer of a string, converts a value above 1080 from
 * hundredths of an inch of mercury to hectopascals, and drops anything outside 930 to 1080 hPa.
 * Each failure, parse exceptions included, is logged and the datagram dropped. runQnhReader hands
 * the reader to gf_runUdpReceiver on the given port.
 */
#include "run/qnh_reader.h"

#include <cmath>
#include <gsl/narrow>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/log.h"
#include "core/rounding.h"
#include "run/feed_numbers.h"
#include "run/feed_readers.h"
#include "run/run_state.h"
#include "run/traffic_reader.h"
#include "ui/status/main_window.h"

namespace {

constexpr int kLowestQnhHpa = 930;
constexpr int kHighestQnhHpa = 1080;
// Hectopascals per hundredth of an inch of mercury: 2992 becomes 1013.
constexpr double kHpaPerHundredthInHg = 0.33865307;

// The member's value as an int; empty (after logging why) when it holds
// none. Throws gsl::narrowing_error for a number beyond an int.
std::optional<int> lf_readQnhValue(const nlohmann::json& value, std::string_view datagram) {
    if (value.is_number_integer()) {
        // Unsigned and signed integers are each read in their own type, so gsl::narrow checks
        // either against the int range: 2992 passes, 5000000000 throws.
        return value.is_number_unsigned() ? gsl::narrow<int>(value.get<std::uint64_t>())
                                          : gsl::narrow<int>(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        // RealTraffic's values are taken at single precision; a number beyond
        // a float must not be converted to one.
        const double number = value.get<double>();
        // The negated <= test also fails for NaN, so NaN throws as well.
        if (!(std::abs(number) <= std::numeric_limits<float>::max())) {
            throw gsl::narrowing_error{};
        }
        return gf_roundToInt(static_cast<float>(number));
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // A string without a leading integer is logged and returned as empty, and the caller then
        // drops the datagram.
        const auto parsed = gf_readLeadingInt(text);
        if (!parsed) {
            gf_writeLogLimited("QNH string parse error: {} in {}", text, datagram);
        }
        return parsed;
    }
    gf_writeLogPlainLimited("no QNH {}", datagram);
    return std::nullopt;
}

void lf_publishQnh(int qnhHpa) {
    qnhReader.lastQnh = qnhHpa;
    TrafficReader::qnh = qnhHpa;
    // The exchange stores the value atomically for the simulator link; its old value is not used.
    qnhForSim.exchange(qnhHpa);
    MainWindow::qnh = qnhHpa;
    auto stale = MainWindow::readerStale;
    // The weather lamp moves from stale to receiving only; any other state is left as it is.
    MainWindow::weatherReaderState.compare_exchange_strong(stale, MainWindow::readerReceiving);
    gf_repaintReaderLamps();
}

void lf_showQnhListening() { gf_setReaderLamp(MainWindow::weatherReaderState, MainWindow::readerReceiving); }

}  // namespace

void QnhReader::processDatagram(std::string_view datagram) {
    try {
        const auto document = nlohmann::json::parse(datagram.begin(), datagram.end());
        const auto member = document.find("QNH");
        // A missing or null member, or an empty object or array, counts as no QNH; a non-empty
        // object or array goes on to lf_readQnhValue, which logs it as no QNH too.
        if (member == document.end() || member->is_null() ||
            ((member->is_object() || member->is_array()) && member->empty())) {
            gf_writeLogPlainLimited("no QNH {}", datagram);
            return;
        }
        auto qnhHpa = lf_readQnhValue(*member, datagram);
        if (!qnhHpa) {
            return;
        }
        // A value is taken for hundredths of an inch only by lying above 1080: e.g. 2992 x
        // 0.33865307 = 1013.25, which becomes 1013.
        if (*qnhHpa > kHighestQnhHpa) {
            *qnhHpa = gf_roundToInt(*qnhHpa * kHpaPerHundredthInHg);
        }
        // The range check follows the conversion, so a converted value must also fall within 930
        // to 1080: 2500 gives about 847 and is dropped.
        if (*qnhHpa < kLowestQnhHpa || *qnhHpa > kHighestQnhHpa) {
            gf_writeLogPlainLimited("? Strange QNH {} found in {}", *qnhHpa, datagram);
            return;
        }
        // Only a change is published, except that the standard value is published again each time
        // it arrives.
        if (*qnhHpa != lastQnh || *qnhHpa == kStandardQnhHpa) {
            lf_publishQnh(*qnhHpa);
        }
    } catch (const std::exception& error) {
        // A parse, narrowing or conversion exception is caught here and logged with the datagram;
        // lastQnh and the published values stay as they were.
        gf_writeLogPlainLimited("Exception {}, in {}", error.what(), datagram);
    }
}

void QnhReader::onStopped() { gf_writeLogPlain("QNH Reader has stopped"); }

void runQnhReader(std::uint16_t port) { gf_runUdpReceiver(qnhReader, "QNH Reader", port, lf_showQnhListening); }
