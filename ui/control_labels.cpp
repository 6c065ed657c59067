/*
 * Paints the text labels of the main window's control panel. A fixed table of black labels is
 * drawn first, then the labels whose colour or presence follows settings and run state. Switch
 * labels turn yellow while their setting is on, and some labels are drawn through label() with a
 * flag from a control's enabled state or a setting. The parking labels colour the two limits by
 * whether they are zero and show a short countdown to the next renewal.
 */
#include "ui/control_labels.h"

#include <array>
#include <cstdint>
#include <string>

#include "airports/airports_state.h"
#include "core/data_paths.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/strings.h"
#include "platform/os/path_text.h"
#include "platform/window/user32.h"
#include "scanner/addon_airport_scan.h"
#include "scanner/scanner_state.h"
#include "simlink/parking_controls.h"
#include "simlink/simlink_state.h"
#include "ui/status/main_window.h"

namespace {

using namespace panelColour;

// One label at fixed panel coordinates, in pixels.
struct FixedLabel {
    int x;
    int y;
    const char* text;
};

// The labels that are always black. The headings of the rows stand at x 5;
// a check box's label 20 pixels right of the box, at the row's y.
constexpr std::array kBlackLabels{
    FixedLabel{237, 147, "Automatic:"},
    FixedLabel{470, 147, "Prioritize"},
    FixedLabel{556, 147, "Stub"},
    FixedLabel{672, 147, "Log"},
    FixedLabel{672, 175, "Nav lights"},
    FixedLabel{768, 175, "Learn Soft"},
    FixedLabel{5, 203, "Max aircraft matching depth"},
    FixedLabel{258, 203, "Optional:"},
    FixedLabel{5, 231, "Traffic injection"},
    FixedLabel{163, 231, "Radius:"},
    FixedLabel{270, 231, "nm, or"},
    FixedLabel{343, 231, "Auto range"},
    FixedLabel{5, 259, "Callsigns"},
    FixedLabel{172, 259, "Block:"},
    FixedLabel{430, 259, "Oid:"},
    FixedLabel{5, 287, "Collision avoidance"},
    FixedLabel{237, 287, "User ground"},
    FixedLabel{343, 287, "User air"},
    FixedLabel{450, 287, "Live X parked"},
    FixedLabel{137, 343, "Destination:"},
    FixedLabel{303, 343, "Range:"},
    FixedLabel{403, 343, "nm"},
    FixedLabel{440, 343, "Height above gnd:"},
    FixedLabel{646, 343, "ft"},
    FixedLabel{25, 371, "Fake"},
    FixedLabel{91, 371, "Week"},
    FixedLabel{171, 371, "Soft"},
    FixedLabel{264, 371, "Target: "},
    FixedLabel{363, 371, "%"},
    FixedLabel{506, 371, "Max fit:"},
};

// Yellow marks a switch that is on; when it is off the label stays black like the fixed labels.
COLORREF lf_yellowWhen(bool on) { return on ? yellow : black; }

// IsWindowEnabled returns nonzero for an enabled window, so the result follows the control's
// enabled state.
bool lf_controlEnabled(const ControlBinding& binding) { return IsWindowEnabled(binding.window) != FALSE; }

// The limits of parked and live aircraft: red when both are 0 (no aircraft
// at all), yellow when this one alone is.
COLORREF lf_limitColour(std::int32_t limit, std::int32_t otherLimit) {
    // A limit of 5 stays black. With this limit at 0 and the other at 5 it turns yellow, and with
    // both at 0 both turn red.
    if (limit != 0) {
        return black;
    }
    return otherLimit == 0 ? red : yellow;
}

void lf_paintSwitchLabels(const PanelPainter& painter) {
    painter.text(25, 147, "Scan for liveries", lf_yellowWhen(SCAN_LIVERIES.value));
    painter.text(768, 147, "Stay on top", lf_yellowWhen(ALWAYS_ON_TOP.value));
    painter.text(25, 175, "Scan for addon airports", lf_yellowWhen(SCAN_AIRPORTS.value));
    painter.label(343, 203, "Light aircraft", lf_controlEnabled(LIGHT_AIRCRAFT));
    painter.label(450, 203, "Helicopters", lf_controlEnabled(HELICOPTERS));
    painter.label(556, 203, "FighterJets", lf_controlEnabled(HIGH_PERF_AIRCRAFT));
    painter.text(672, 203, "Aerowinx", lf_yellowWhen(AEROWINX.value));
    // Inverted: this label turns yellow while GUID_CHANGES is off.
    painter.text(768, 203, "GUID changes", lf_yellowWhen(!GUID_CHANGES.value));
    const bool autoRange = AUTO_RANGE.value;
    painter.label(430, 231, "Ah:", autoRange);
    painter.label(536, 231, "ft", autoRange);
    // Tied to the MSFS 2020 selection rather than to a setting.
    painter.label(768, 231, "Objectids", msfs2020Selected);
    painter.label(672, 315, "Straight push backs only", STRAIGHT_PBS_ONLY.value);
    painter.text(450, 371, "ILO", lf_yellowWhen(INITIAL_LOAD_ONLY.value));
}

// The airports that the last add-on airport scan left for learning off
// line, with the folder they are in.
void lf_paintLearningFolder(const PanelPainter& painter) {
    // Nothing is drawn when the last scan left no files.
    const std::int64_t count = tbloFileCount;
    if (count != 0) {
        painter.text(217, 175,
                     fmtlib::format("{} airport{} in {} folder", count, gf_pluralSuffix(count),
                                    platform::utf8FromPath(dataPaths.unrecognisedBglFolder)),
                     yellow);
    }
}

// The object id found for the callsign of the "Oid:" box, while one is
// asked for.
void lf_paintObjectIdAnswer(const PanelPainter& painter) {
    // The answer is drawn only while a callsign is asked for, so clearing the box hides it.
    if (!CALLSIGN_2_OBJECTID.value.empty()) {
        painter.text(561, 259, MainWindow::oidAnswerText, black);
    }
}

void lf_paintParkingLabels(const PanelPainter& painter) {
    const bool calculating = staticParkingBusy;
    // Both the wording and the colour show whether a static parking calculation is running.
    painter.text(5, 315, calculating ? "Airport parking active" : "Airport parking", lf_yellowWhen(calculating));
    const std::int32_t maxPark = MAX_PARK_SEL.value;
    const std::int32_t maxLive = MAX_LIVE_SEL.value;
    painter.text(171, 315, "Max park (static+live):", lf_limitColour(maxPark, maxLive));
    painter.text(401, 315, "Max live (park incl):", lf_limitColour(maxLive, maxPark));
    const std::int32_t minutes = MainWindow::minutesToRenewal;
    // The countdown shows only from 1 to 19 minutes, while parking is active, no calculation runs
    // and ILO is off. At 0 or 20 minutes nothing is drawn.
    if (parkingActive && !calculating && !INITIAL_LOAD_ONLY.value && minutes >= 1 && minutes <= 19) {
        painter.text(5, 343, fmtlib::format("(next in {} min)", minutes), black);
    }
}

}  // namespace

void gf_paintControlLabels(const PanelPainter& painter) {
    // The fixed labels come first, then the state-dependent ones.
    for (const FixedLabel& label : kBlackLabels) {
        painter.text(label.x, label.y, label.text, black);
    }
    lf_paintSwitchLabels(painter);
    lf_paintLearningFolder(painter);
    lf_paintObjectIdAnswer(painter);
    lf_paintParkingLabels(painter);
}
