// A writer of one learner's record on "another PC": appends `count` lines
// of its own to `path` through the platform layer's append, one call each.
// Usage: mipa_wine_appender PATH ID COUNT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

int main(int argc, char **argv)
{
    if (argc != 4) return 2;
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; i++) {
        char line[96];
        std::snprintf(line, sizeof line, "writer %s line %04d %.*s\n", argv[2], i, 20 + i % 17,
                      "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
        int err = 0;
        if (plat_append_durably(argv[1], line, &err) != 0) {
            std::fprintf(stderr, "append failed: %d\n", err);
            return 1;
        }
    }
    return 0;
}
