#pragma once
// The files that the add-on airport scan writes into airports/my_thirdparty
// (redirect files and generated stand files). The folder is shared with the
// user, who may place stand files of their own there, so a scan overwrites
// and removes only its own files. The files a scan wrote are kept in
// airports/addon_scan_files.txt, one a line, each with the fingerprint of the
// content written (scanner/file_fingerprint.h), "<name>\t<fingerprint>" (a
// name may have more than one line); a list of an older version holds names
// only. A file of the folder is the user's when it exists and this scan did
// not write it: the previous scan's files are removed at the start, unless
// the user has replaced or edited them since, which makes them the user's
// too.
//
// The list on disk is right at every moment, also when the program is killed
// or crashes during a scan: it is only ever replaced whole (a temporary file,
// then a rename), and a file is recorded in it, with the fingerprint of the
// text it will hold, before the file is written.

#include <string>
#include <string_view>
#include <vector>

// Removes the files of airports/my_thirdparty that the list names, that are
// still regular files and that still hold what the scan wrote (a name without
// a fingerprint: whatever they hold), and the temporary file that a killed
// scan left of a listed name ("<name>.new", whatever it holds: a file is
// recorded before its temporary is written); then replaces the list with an
// empty one and forgets what this program's last scan wrote and claimed.
// Every other entry of the folder stays, also a file named like a temporary
// of a name the list does not hold, and all of them when there is no list. A
// removal that fails throws std::filesystem::filesystem_error "remove", the
// list unchanged; a list that cannot be saved is logged "Could not save {}".
void gf_removePreviousScanOutputs();

// Whether the scan may write the airport's redirect file and generated stand
// file into airports/my_thirdparty; callable from any thread, before the
// file is written. Yes when this scan has claimed the airport before (a
// second scenery file of it), or when neither <ICAO>.xml nor <ICAO>.txt is
// there (names compared as Windows compares them: without regard to case),
// and the airport is claimed now. No when such a file is there and is the
// user's: the airport counts as found all the same (addonAirportFound), and
// the first refusal of an airport in a scan logs "Kept the user's own {}: no
// stand file written for {}" with the file and the airport.
bool gf_claimThirdpartyAirport(const std::string& icao);

// Before the scan writes the text as the file of that name into
// airports/my_thirdparty: records the name with the text's fingerprint in
// the list on disk. False when the list cannot be saved, logged "Could not
// save {}, so {} is not written": the file must not be written then, as the
// next scan would take it for the user's. Callable from any thread, by the
// writer while it holds the lock under which it writes the file.
bool gf_recordScanOutput(const std::string& fileName, std::string_view text);

// The stems (ICAO codes) of the recorded stand files (".xml" in any case)
// that exist, in byte order.
std::vector<std::string> gf_recordedStandFileStems();

// At the scan's end: replaces the list with the recorded files that still
// exist (the scan's end may have removed some), each with the fingerprint of
// what it holds, for the next scan; a file that holds none of the texts
// recorded for it is the user's. A list that cannot be saved is logged
// "Could not save {}"; the list on disk then still names every file written.
void gf_saveScanOutputs();
