// Runs a fuzz target over every file of its corpus folders, as a plain test
// (builds without libFuzzer): each input once, in name order.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; i++) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(argv[i], ec)) {
            files.push_back(std::filesystem::absolute(argv[i]));
            continue;
        }
        for (const auto &e : std::filesystem::directory_iterator(argv[i], ec))
            if (e.is_regular_file()) files.push_back(std::filesystem::absolute(e.path()));
        if (ec) {
            std::fprintf(stderr, "%s: %s\n", argv[i], ec.message().c_str());
            return 2;
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "no corpus files\n");
        return 2;
    }
    std::sort(files.begin(), files.end());
    /* Read everything first: the target's set-up moves into its own folder. */
    std::vector<std::string> inputs;
    for (const auto &f : files) {
        std::ifstream in(f, std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    LLVMFuzzerInitialize(&argc, &argv);
    for (size_t i = 0; i < inputs.size(); i++) {
        std::fprintf(stderr, "%s\n", files[i].filename().c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(inputs[i].data()),
                               inputs[i].size());
    }
    std::fprintf(stderr, "%zu inputs\n", inputs.size());
    return 0;
}
