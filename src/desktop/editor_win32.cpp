/*
** Opening the settings file on Windows: the program associated with text
** files opens it, and the run does not wait for it.
*/
#include "desktop/editor.h"

#include "console/console.h"
#include "platform/platform.h"

int edit_settings_file(const std::string &path)
{
    int err = 0;
    if (plat_open_document(plat_current_dir() + PLAT_SEP + path, &err) == -1) {
        report_start_failure("start " + path, err);
        return 1;
    }
    return 0;
}
