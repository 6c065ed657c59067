/*
 * Writes one line for each active live aircraft to the callsign object-id file. Each line holds
 * ground or air state, livery title, airline, type and object id, plus the stand when the aircraft
 * is parked. The lines are sorted, then replace the file's contents, and a failed write is only
 * logged.
 */
#include "traffic/lifecycle/callsign_object_ids.h"

#include <algorithm>
#include <string>
#include <vector>

#include "airports/park_stands.h"
#include "core/data_paths.h"
#include "core/format.h"
#include "core/log.h"
#include "core/text_files.h"
#include "platform/os/path_text.h"
#include "traffic/aircraft_records.h"
#include "traffic/traffic_state.h"

void gf_writeCallsignObjectIds() {
    std::vector<std::string> lines;
    for (const LiveAc& aircraft : liveAircraft) {
        // Aircraft that are being created, removed or are otherwise not Active get no line.
        if (aircraft.simState != SimState::Active) {
            continue;
        }
        // Empty for an aircraft that is not parked, so its line then ends in a space.
        const std::string parked = aircraft.groundPhase == GroundPhase::Parked
                                       ? fmtlib::format("Parked at {}", gf_standName(aircraft.standId))
                                       : std::string();
        lines.push_back(fmtlib::format("{} {:9} {} {}: {} {}", aircraft.onGround ? "Gnd" : "Air",
                                       aircraft.identity.liveryTitle, aircraft.identity.strings.airline,
                                       aircraft.identity.strings.type, aircraft.objectId, parked));
    }
    // Sorting whole lines puts every "Air" line before every "Gnd" line, each group then ordered
    // by livery title.
    std::sort(lines.begin(), lines.end());
    if (!gf_replaceTextLines(lines, dataPaths.callsignObjectIdFile)) {
        gf_writeLog(fmtlib::format("could not write {}", platform::utf8FromPath(dataPaths.callsignObjectIdFile)));
    }
}
