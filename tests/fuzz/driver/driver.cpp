// Replays a fuzz target's corpus, then feeds it seeded mutations of the corpus
// entries. Used where libFuzzer is not available, so that every fuzz target
// still runs as an ordinary test.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// Supplied by the fuzz target that is linked with this driver.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// An error from a missing or unreadable directory is swallowed through ec and simply leaves the
// corpus empty.
std::vector<std::vector<uint8_t>> readCorpus(const char* dir)
{
    std::vector<std::vector<uint8_t>> corpus;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        // Directories and other non-regular entries are skipped.
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // An empty corpus gets one empty input, so the mutation loop always has an entry to pick.
    if (corpus.empty())
        corpus.emplace_back();
    return corpus;
}

void mutate(std::vector<uint8_t>& data, std::mt19937& rng)
{
    // Between 1 and 8 edits per input.
    int edits = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < edits; ++i) {
        switch (rng() % 5) {
        case 0: // flip a byte
            if (!data.empty())
                data[rng() % data.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1: // random byte
            if (!data.empty())
                data[rng() % data.size()] = static_cast<uint8_t>(rng());
            break;
        case 2: // insert
            data.insert(data.begin() + (data.empty() ? 0 : rng() % (data.size() + 1)), static_cast<uint8_t>(rng()));
            break;
        case 3: // truncate
            // rng() % size is below size, so a truncation always removes at least one byte.
            if (!data.empty())
                data.resize(rng() % data.size());
            break;
        case 4: // duplicate a slice
            // Because from < size and len <= size - from, the slice stays inside the data; it is
            // inserted before one of the existing bytes.
            if (data.size() > 2) {
                size_t from = rng() % data.size();
                size_t len = 1 + rng() % (data.size() - from);
                std::vector<uint8_t> slice(data.begin() + from, data.begin() + from + len);
                data.insert(data.begin() + rng() % data.size(), slice.begin(), slice.end());
            }
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s corpus-dir [iterations]\n", argv[0]);
        return 2;
    }
    // A count that does not parse becomes 0, and then only the corpus is replayed.
    long iterations = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 10000;
    auto corpus = readCorpus(argv[1]);
    for (const auto& entry : corpus)
        LLVMFuzzerTestOneInput(entry.data(), entry.size());
    // A fixed seed gives every run the same mutations, so a crash repeats.
    std::mt19937 rng(12345);
    for (long i = 0; i < iterations; ++i) {
        // A copy, so the corpus entries themselves never change.
        std::vector<uint8_t> data = corpus[rng() % corpus.size()];
        mutate(data, rng);
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    std::printf("%zu corpus entries, %ld mutations: no crash\n", corpus.size(), iterations);
    return 0;
}
