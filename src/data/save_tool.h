#pragma once
// The "save" command of the program:
//   save show FILE    the record as JSON: currentSaveFileVersion and saveFileApplicationVersion
//                     as read, then every row of PlayerDataFields() by its name, in order
//   save check FILE   "ok", or why the file cannot be loaded
// args are the words after "save". Returns the exit status: 0 when the file loads, 1 when it
// does not (show prints the reason on err, check prints it in place of "ok"), 2 for a usage
// error. Never changes the file.

#include <ostream>
#include <string>
#include <vector>

namespace velmora {

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velmora
