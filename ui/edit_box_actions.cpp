/*
 * Handles Enter in the main window's edit boxes. One subclassed window procedure finds the box by
 * its window handle, runs that box's handler, and passes messages on to the box's previous
 * procedure, except Enter in the two parking number boxes. Handlers check the typed text, store
 * and save the setting, write the stored value back into the box and answer in the message line.
 * Some raise request flags, such as callsign blocking or the object-id lookup, or ask for a
 * restart after a new simulator path.
 */
#include "ui/edit_box_actions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "airports/airport_list.h"
#include "airports/airports_state.h"
#include "core/core_state.h"
#include "core/format.h"
#include "core/log.h"
#include "core/run_flags.h"
#include "core/settings.h"
#include "platform/os/path_text.h"
#include "platform/window/user32.h"
#include "simlink/simlink_state.h"
#include "ui/control_action_support.h"
#include "ui/destination.h"
#include "ui/status/control_texts.h"
#include "ui/status/message_line.h"
#include "ui/status/program_resources.h"
#include "ui/status/window_updates.h"

namespace fs = std::filesystem;

namespace {

// Carriage return, the character that WM_CHAR brings for the Enter key.
constexpr WPARAM kEnter = 13;
constexpr std::int32_t kNewPathRestartDelaySec = 3;
constexpr std::size_t kShortestCallsign = 4;
constexpr std::size_t kLongestCallsign = 8;
constexpr std::size_t kIcaoLength = 4;
constexpr std::string_view kCommunityFolder = "Community";
constexpr float kShortestFitHours = 0.5F;
constexpr float kLongestFitHours = 24.0F;
// Equal to 2 × 24 − 1, the hours-to-slot formula of lf_processTbFloat applied to the longest fit.
constexpr std::int32_t kLongestFitSlot = 47;  // MAX_FIT of 24 hours

void lf_blockCallsign() {
    const std::string typed = gf_getTextFromId(BLOCK_CALLSIGN.controlId);
    // An empty box unblocks the callsign instead of blocking one.
    if (typed.empty()) {
        gf_unblockCallsign();
        return;
    }
    // Length is checked on the typed text: "AB1" is refused, and "klm123" passes to become
    // "KLM123".
    if (typed.size() < kShortestCallsign || typed.size() > kLongestCallsign) {
        gf_showMessage(fmtlib::format("callsign '{}' is not valid", typed), true);
        return;
    }
    const std::string callsign = gf_upperCased(typed);
    // Compared in upper case, so "klm123" after "KLM123" only reports that it was already set.
    if (BLOCK_CALLSIGN.value == callsign) {
        gf_showMessage(fmtlib::format("callsign '{}' was already set ...", callsign), false);
        return;
    }
    BLOCK_CALLSIGN.value = callsign;
    BLOCK_CALLSIGN.save();
    gf_setTbText(BLOCK_CALLSIGN);
    gf_enableControl(unblockButton, true);
    blockCallsignRequested = true;
    gf_showMessage(fmtlib::format("live aircraft with callsign '{}' will be blocked", callsign), true);
}

void lf_processDestination() {
    const std::string typed = gf_getTextFromId(DESTINATION.controlId);
    // An empty box clears the destination and enables the re-read button.
    if (typed.empty()) {
        DESTINATION.value = "";
        DESTINATION.save();
        gf_setTbText(DESTINATION);
        gf_enableControl(reReadButton, true);
        gf_showMessage("destination set to empty", true);
        return;
    }
    if (typed.size() != kIcaoLength) {
        gf_showMessage(fmtlib::format("destination '{}' is not valid", typed), true);
        return;
    }
    const std::string icao = gf_upperCased(typed);
    if (DESTINATION.value == icao) {
        gf_showMessage(fmtlib::format("destination '{}' was already set ...", icao), false);
    } else if (const AirportRecord* airport = gf_findAirportByCode(icao)) {
        // Only an ICAO code found in the airport list is passed on, together with its coordinates.
        gf_setDestination(icao, {airport->lat, airport->lon});
    } else {
        gf_showMessage(fmtlib::format("destination '{}' is unknown ...", icao), false);
    }
}

// The callsign whose object id the worker looks up; not kept in
// parameters.xml.
void lf_askObjectId() {
    // An empty box when nothing was asked is ignored. An empty box after a question clears it and
    // still raises the lookup flag.
    const std::string callsign = gf_upperCased(gf_getTextFromId(CALLSIGN_2_OBJECTID.controlId));
    if (callsign.empty() && CALLSIGN_2_OBJECTID.value.empty()) {
        return;
    }
    CALLSIGN_2_OBJECTID.value = callsign;
    gf_setTbText(CALLSIGN_2_OBJECTID);
    objectIdLookupRequested = true;
}

// Also the answer to error 150 of the start-up, which then waits with a
// SYSTEM ERROR for the user: the restart promised here replaces it.
void lf_restartForCommunityPath() {
    gf_showMessage(fmtlib::format("Community path found, {} will restart ...", kProductName), true);
    gf_requestRestartReplacingSystemError(kNewPathRestartDelaySec);
}

// True when the folder has a subfolder named Community.
bool lf_holdsCommunity(const fs::path& folder) { return fs::is_directory(folder / kCommunityFolder); }

// The typed path without a last folder "Community" (and its separator);
// empty when it does not end in one.
std::string lf_withoutCommunity(const std::string& text) {
    std::string path = text;
    // Trailing separators are dropped first, so "D:\Pk\Community\" is treated as
    // "D:\Pk\Community".
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) {
        path.pop_back();
    }
    // The suffix is the 9 letters of Community plus one separator. "D:\Pk\Community" gives
    // "D:\Pk", and a bare "Community" of 9 characters gives empty.
    const std::size_t suffixSize = kCommunityFolder.size() + 1;
    if (path.size() <= suffixSize || !path.ends_with(kCommunityFolder)) {
        return {};
    }
    // The character before the suffix must be a separator, so "D:\MyCommunity" gives empty.
    const char separator = path[path.size() - suffixSize];
    return separator == '\\' || separator == '/' ? path.substr(0, path.size() - suffixSize) : std::string{};
}

// A packages path typed for the chosen simulator: kept when it holds the
// folder Community, or is that folder; the run restarts with it.
void lf_newSimPath(StringParameter& installPath, const std::string& text) {
    gf_clearError();
    gf_clearMessage();
    if (text.empty()) {
        return;
    }
    try {
        const fs::path typed = platform::pathFromUtf8(text);
        if (!fs::exists(typed)) {
            gf_showMessage(fmtlib::format("This install path does not exist: {}", text), true);
            return;
        }
        // The typed folder that holds Community is kept as typed. A typed Community folder itself
        // is handled next, keeping its parent.
        if (fs::is_directory(typed) && lf_holdsCommunity(typed)) {
            installPath.setValueAndSave(text);
            lf_restartForCommunityPath();
            return;
        }
        const std::string packagesPath = lf_withoutCommunity(text);
        if (!packagesPath.empty() && lf_holdsCommunity(platform::pathFromUtf8(packagesPath))) {
            installPath.setValueAndSave(packagesPath);
            lf_restartForCommunityPath();
            return;
        }
    } catch (const fs::filesystem_error& error) {
        gf_showMessage(error.what(), true);
        return;
    }
    // Reached when the path exists but neither it nor its parent holds Community.
    gf_showMessage("This path exists but is not a path to Community ...", true);
}

// The number of a box's text, or nothing for a text that is no number
// (answered in the message line; a number out of range is also logged).
template <class Number, class Parse>
std::optional<Number> lf_parseNumber(const std::string& text, std::string_view function, Parse parse) {
    // std::stoi and std::stof throw invalid_argument for text without a number and out_of_range
    // for a number too large. Only the second kind is also logged.
    try {
        const Number number = parse(text);
        if constexpr (std::is_floating_point_v<Number>) {
            // std::stof accepts "inf" and "nan"; those are refused here like text.
            if (!std::isfinite(number)) {
                throw std::invalid_argument("not a finite number");
            }
        }
        return number;
    } catch (const std::invalid_argument&) {
        gf_showMessage(fmtlib::format("invalid input: {}", text), false);
    } catch (const std::exception& error) {
        gf_writeLogPlain(fmtlib::format("{}: {}, h={} ", function, error.what(), text));
        gf_showMessage(fmtlib::format("invalid input: {}", text), false);
    }
    return std::nullopt;
}

// The setting from its box; an empty box stands for 0. True when it changed.
bool lf_processTbInt(IntControlParameter& setting) {
    const std::string text = gf_getTextFromId(setting.controlId);
    // An empty box means 0 rather than a parse error.
    const auto number = text.empty() ? std::optional<int>{0}
                                     : lf_parseNumber<int>(text, "lf_processTbInt",
                                                           [](const std::string& digits) { return std::stoi(digits); });
    if (!number) {
        return false;
    }
    // Compared before clamping, so typing the current value reports no change.
    if (*number == setting.value) {
        gf_showMessage(fmtlib::format("Same {} value {}, no changes made", setting.name, *number), true);
        return false;
    }
    // The clamped value, not the typed one, is stored, saved and written back into the box.
    setting.value = setting.clamped(*number);
    if (&setting != &parking_percentage) {  // the target holds for this run only
        setting.save();
    }
    gf_setTbInt(setting);
    gf_showMessage(fmtlib::format("The new {} is {}", setting.name, setting.value.load()), false);
    return true;
}

// MAX_FIT_FL from its box, kept on the half hours of MAX_FIT; an empty box
// gives the longest fit. True when it changed.
bool lf_processTbFloat() {
    const std::string text = gf_getTextFromId(MAX_FIT_FL.controlId);
    // An empty box restores 24 hours (slot 47) and counts as a change even when that was already
    // set.
    if (text.empty()) {
        MAX_FIT.value = kLongestFitSlot;
        MAX_FIT.save();
        MAX_FIT_FL.value = kLongestFitHours;
        gf_setTbFloat(MAX_FIT_FL);
        return true;
    }
    const auto hours =
        lf_parseNumber<float>(text, "lf_processTbFloat", [](const std::string& digits) { return std::stof(digits); });
    if (!hours) {
        return false;
    }
    if (*hours == MAX_FIT_FL.value) {
        gf_showMessage(fmtlib::format("Same {} value {}, no changes made", MAX_FIT_FL.name, *hours), true);
        return false;
    }
    // Typed 5.2 hours: lround(10.4) is 10, slot 9, shown back as 5.0. Typed 0.2 is clamped to 0.5:
    // lround(1.0) is 1, slot 0, shown as 0.5.
    const float clampedHours = std::clamp(*hours, kShortestFitHours, kLongestFitHours);
    MAX_FIT.value = MAX_FIT.clamped(static_cast<std::int32_t>(std::lround(2.0F * clampedHours)) - 1);
    MAX_FIT.save();
    // The box then shows the slot's hours rather than the typed value.
    MAX_FIT_FL.value = std::clamp(static_cast<float>(MAX_FIT.value + 1) * 0.5F, kShortestFitHours, kLongestFitHours);
    gf_setTbFloat(MAX_FIT_FL);
    gf_showMessage(fmtlib::format("The new {} is {:.1F}", MAX_FIT_FL.name, MAX_FIT_FL.value.load()), false);
    return true;
}

// Boxes are told apart by address, so each handler belongs to exactly one binding.
void lf_handleEditEnter(const ControlBinding& box) {
    gf_clearMessage();
    if (&box == &BLOCK_CALLSIGN) {
        lf_blockCallsign();
    } else if (&box == &DESTINATION) {
        lf_processDestination();
    } else if (&box == &CALLSIGN_2_OBJECTID) {
        lf_askObjectId();
    } else if (&box == &ALL_INSTALL_PATH) {
        // The path is stored in the install-path setting of whichever simulator is selected.
        lf_newSimPath(msfs2020Selected ? MSFS_INSTALL_PATH : MSFS_2024_INSTALL_PATH,
                      gf_getTextFromId(ALL_INSTALL_PATH.controlId));
    } else if (&box == &parking_percentage) {
        // Like the other parking controls: recalculated soon, and kept
        // with the park airport's own settings.
        if (lf_processTbInt(parking_percentage)) {
            gf_showRespondDelay();
        }
    } else if (parkingActive && lf_processTbFloat()) {
        gf_showRespondDelay();
    }
}

}  // namespace

LRESULT gf_editBoxProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The six boxes that share this procedure, built once.
    static const std::array<ControlBinding*, 6> editBoxes{&ALL_INSTALL_PATH, &BLOCK_CALLSIGN,     &CALLSIGN_2_OBJECTID,
                                                          &DESTINATION,      &parking_percentage, &MAX_FIT_FL};
    const auto box = std::find_if(editBoxes.begin(), editBoxes.end(),
                                  [hwnd](const ControlBinding* binding) { return binding->window == hwnd; });
    // A window that is none of the six gets default handling.
    if (box == editBoxes.end()) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == WM_CHAR && wParam == kEnter) {
        // A handler's exception is logged, so none leaves the window procedure.
        try {
            lf_handleEditEnter(**box);
        } catch (const std::exception& error) {
            gf_writeLogPlain(fmtlib::format("lf_editBoxProcedure exception {}", error.what()));
        }
        // Enter in the two parking number boxes goes no further. The other boxes also pass it on
        // to their previous procedure.
        if (*box == &parking_percentage || *box == &MAX_FIT_FL) {
            return 0;
        }
    }
    return CallWindowProcW((*box)->previousWindowProc, hwnd, message, wParam, lParam);
}

void gf_unblockCallsign() {
    const std::string callsign = BLOCK_CALLSIGN.value;
    // Nothing happens when no callsign is blocked, not even a message.
    if (callsign.empty()) {
        return;
    }
    BLOCK_CALLSIGN.value = "";
    BLOCK_CALLSIGN.save();
    gf_setTbText(BLOCK_CALLSIGN);
    gf_enableControl(unblockButton, false);
    // The same flag as for blocking; it is raised for a change either way.
    blockCallsignRequested = true;
    gf_showMessage(fmtlib::format("no more blocking of live aircraft '{}'", callsign), true);
}
