// Test helper of the console tests: prints the answers of a drill, one per
// line with comma groups, as the whole-run tests compute them:
//   mipa_wine_answers.exe KYUU CATEGORY MAX1 MAX2 ENZAN_BITS MONDAI KOU SEED
#include <cstdio>
#include <cstdlib>

#include "../fixtures/drill_answers.h"

int main(int argc, char **argv)
{
    if (argc != 9) return 2;
    DrillConditions c;
    c.kyuu = std::atoi(argv[1]);
    c.category = argv[2][0] == '-' ? 0 : argv[2][0];
    c.max_num1 = std::atoi(argv[3]);
    c.max_num2 = std::atoi(argv[4]);
    c.enzan_bits = std::atoi(argv[5]);
    c.mondai_num = std::atoi(argv[6]);
    c.kou_num = std::atoi(argv[7]);
    for (int a : drill_answers(c, static_cast<std::uint32_t>(std::strtoul(argv[8], nullptr, 10))))
        std::printf("%s\n", grouped(a).c_str());
    return 0;
}
