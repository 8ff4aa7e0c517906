// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a fuzz target without the fuzzing engine, so that every test run (plain and with
// the sanitizers) checks it: first each input kept in its corpus, then random changes of
// them for a bounded time. The changes follow a fixed seed, printed, so a failure can be
// run again; `make fuzz` does the coverage-guided search.
//
//   replay_<target> CORPUS_FOLDER [SECONDS] [SEED]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using TInput = std::vector<std::uint8_t>;

std::vector<TInput> ReadCorpus(const std::filesystem::path& folder) {
    std::vector<TInput> inputs;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return inputs;
}

// The characters the targets' formats are made of, so that changes reach deep.
const std::string kTokens[] = {"#", ";", "F", "S", "/", "\n", "\r", "QD", " ", "\"", ",",
                               ".", "e", "-", "(", ")", "$",  "=",  "x=", "0", "9",  "999"};

void Change(TInput& input, const std::vector<TInput>& corpus, std::mt19937_64& rng) {
    auto pick = [&rng](std::size_t n) { return n == 0 ? 0 : std::size_t(rng() % n); };
    const int steps = 1 + int(rng() % 4);
    for (int s = 0; s < steps; ++s) {
        switch (rng() % 6) {
        case 0: // flip a byte
            if (!input.empty()) input[pick(input.size())] = std::uint8_t(rng());
            break;
        case 1: { // insert random bytes
            const std::size_t at = pick(input.size() + 1), n = 1 + pick(8);
            for (std::size_t i = 0; i < n; ++i)
                input.insert(input.begin() + std::ptrdiff_t(at), std::uint8_t(rng()));
            break;
        }
        case 2: { // insert a token
            const std::string& t = kTokens[pick(std::size(kTokens))];
            input.insert(input.begin() + std::ptrdiff_t(pick(input.size() + 1)), t.begin(),
                         t.end());
            break;
        }
        case 3: // cut a piece
            if (!input.empty()) {
                const std::size_t at = pick(input.size());
                const std::size_t n = 1 + pick(std::min<std::size_t>(16, input.size() - at));
                input.erase(input.begin() + std::ptrdiff_t(at),
                            input.begin() + std::ptrdiff_t(at + n));
            }
            break;
        case 4: // repeat a piece
            if (!input.empty() && input.size() < 1 << 16) {
                const std::size_t at = pick(input.size());
                const std::size_t n = 1 + pick(std::min<std::size_t>(64, input.size() - at));
                const TInput piece(input.begin() + std::ptrdiff_t(at),
                                   input.begin() + std::ptrdiff_t(at + n));
                input.insert(input.begin() + std::ptrdiff_t(pick(input.size() + 1)), piece.begin(),
                             piece.end());
            }
            break;
        default: // splice with another input
            if (!corpus.empty()) {
                const TInput& other = corpus[pick(corpus.size())];
                const std::size_t cut = pick(input.size() + 1);
                input.resize(cut);
                input.insert(input.end(), other.begin() + std::ptrdiff_t(pick(other.size() + 1)),
                             other.end());
            }
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER [SECONDS] [SEED]\n", argv[0]);
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
    const std::uint64_t seed =
        argc > 3 ? std::strtoull(argv[3], nullptr, 10)
                 : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::vector<TInput> corpus = ReadCorpus(argv[1]);
    for (const TInput& input : corpus)
        LLVMFuzzerTestOneInput(input.data(), input.size());
    std::printf("%zu corpus inputs passed; changes with seed %llu for %.0f s\n", corpus.size(),
                static_cast<unsigned long long>(seed), seconds);
    std::fflush(stdout);

    std::mt19937_64 rng(seed);
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(seconds));
    long runs = 0;
    while (std::chrono::steady_clock::now() < end) {
        TInput input = corpus.empty() ? TInput{} : corpus[rng() % corpus.size()];
        for (int i = 0; i < 64; ++i, ++runs) {
            Change(input, corpus, rng);
            LLVMFuzzerTestOneInput(input.data(), input.size());
        }
    }
    std::printf("%ld changed inputs passed\n", runs);
    return 0;
}
