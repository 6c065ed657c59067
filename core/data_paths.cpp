#include "core/data_paths.h"

#include "core/text_conversion.h"
#include "platform/os/path_text.h"

const DataPaths dataPaths;

std::filesystem::path productDataFolder = gf_getAppDataPath() / "Vantrel";
// As text, UTF-8 as all text in memory, so every letter of the user's
// folder name is kept; it opens as a path through platform/os/path_text.h.
std::string parametersPath = platform::utf8FromPath(productDataFolder / "parameters.xml");
