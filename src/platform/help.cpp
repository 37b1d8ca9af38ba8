/*
 * Looks for the help document as a regular file in the program's folder and hands it to the
 * desktop; a folder of that name counts as missing.
 */
#include "platform/help.h"

#include "platform/paths.h"
#include "platform/services.h"
#include "platform/shell_open.h"

#include <string>
#include <sys/stat.h>

using namespace calvera::platform;

bool show_help_topic(int /*command*/, long /*data*/) {
    const std::string path = join(services().folders->program_folder(), help_file_name);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return open_with_registered_program("chm", path) > 0;
}
