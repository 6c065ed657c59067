#pragma once
// The files that the add-on airport scan writes into airports/my_thirdparty
// (redirect files and generated stand files). The folder is shared with the
// user, who may place stand files of their own there, so a scan overwrites
// and removes only its own files. The files a scan wrote are kept in
// airports/addon_scan_files.txt, one a line, each with the fingerprint of the
// content written (scanner/file_fingerprint.h), "<name>\t<fingerprint>"; a
// list of an older version holds names only. A file of the folder is the
// user's when it exists and this scan did not write it: the previous scan's
// files are removed at the start, unless the user has replaced or edited
// them since, which makes them the user's too.

#include <string>
#include <vector>

// Removes the files of airports/my_thirdparty that the list names, that are
// still regular files and that still hold what the scan wrote (a name without
// a fingerprint: whatever they hold), then forgets the list and what this
// program's last scan wrote and claimed; every other entry of the folder
// stays. Without a list nothing is removed. A removal that fails throws
// std::filesystem::filesystem_error "remove".
void gf_removePreviousScanOutputs();

// Whether the scan may write the airport's redirect file and generated stand
// file into airports/my_thirdparty; callable from any thread, before the
// file is written. Yes when this scan has claimed the airport before (a
// second scenery file of it), or when neither <ICAO>.xml nor <ICAO>.txt is
// there (names compared as Windows compares them: without regard to case),
// and the airport is claimed now. No when such a file is there and is the
// user's: the first refusal of an airport in a scan logs "Kept the user's
// own {}: no stand file written for {}" with the file and the airport.
bool gf_claimThirdpartyAirport(const std::string& icao);

// Notes that the scan wrote the file of that name into airports/my_thirdparty,
// with the fingerprint of what it holds now; callable from any thread, by
// the writer while it still holds the lock under which it wrote the file.
void gf_noteScanOutput(const std::string& fileName);

// The stems (ICAO codes) of the noted stand files (".xml" in any case) that
// still exist, in byte order.
std::vector<std::string> gf_notedStandFileStems();

// Writes the list of the noted files that still exist (the scan's end may
// have removed some), for the next scan. False when it cannot be written.
bool gf_saveScanOutputs();
