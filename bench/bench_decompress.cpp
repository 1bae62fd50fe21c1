// Decompression speed of the data package's block streams, next to a plain memcpy of the same
// bytes. Usage: bench_decompress [Zorbin2.data]
// The data are the decoded entries of the package (next to the program's folder by default),
// compressed again by the build tool's compressor; without a package, generated mixed data.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Lzrw1KH.h"
#include "Lzrw1KHCompressor.h"
#include "Package.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> PackageContents(const std::string& file) {
    std::vector<uint8_t> all;
    TFileStream f(file);
    TPackageBase package;
    const auto list = package.ListFiles(f);
    for (TListNode* n = list->First; n; n = n->Next) {
        const std::vector<uint8_t> data = package.ReadEntryData(f, static_cast<TPackagedObjectNode*>(n)->Entry);
        all.insert(all.end(), data.begin(), data.end());
    }
    return all;
}

std::vector<uint8_t> GeneratedContents() {
    std::mt19937 rng(1);
    std::vector<uint8_t> b;
    while (b.size() < (4u << 20)) {
        const size_t len = 1 + rng() % 3000;
        if (rng() % 3 == 0) {
            b.insert(b.end(), len, static_cast<uint8_t>(rng()));
        } else {
            for (size_t i = 0; i < len; ++i) b.push_back(static_cast<uint8_t>((i / 5) * 7 + rng() % 4));
        }
    }
    return b;
}

// Runs the work until at least half a second has passed; returns MB/s for bytes per run.
template <typename F>
double MegabytesPerSecond(size_t bytes, F&& work) {
    work();  // warm up
    size_t runs = 0;
    const auto start = Clock::now();
    double seconds = 0;
    do {
        work();
        ++runs;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < 0.5);
    return static_cast<double>(bytes) * static_cast<double>(runs) / seconds / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    std::string file;
    if (argc > 1) {
        file = argv[1];
    } else {
        std::error_code ec;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) file = (self.parent_path().parent_path() / "Zorbin2.data").string();
    }

    std::vector<uint8_t> data;
    std::string source = "generated mixed data";
    if (!file.empty() && std::filesystem::exists(file)) {
        data = PackageContents(file);
        source = "the entries of " + file;
    }
    if (data.empty()) data = GeneratedContents();

    const std::vector<uint8_t> packed = Lzrw1KHCompressStream(data);
    std::printf("data: %s, %zu bytes, compressed to %zu (%.1f %%)\n", source.c_str(), data.size(), packed.size(),
                100.0 * static_cast<double>(packed.size()) / static_cast<double>(data.size()));

    TStreamCompressor compressor;
    TMemoryStream in(packed);
    TMemoryStream out;
    compressor.Decompress(&in, &out);
    if (out.Size() < static_cast<int64_t>(data.size()) || std::memcmp(out.Memory(), data.data(), data.size()) != 0) {
        std::fprintf(stderr, "round trip failed\n");
        return 1;
    }

    const double stream = MegabytesPerSecond(data.size(), [&] { compressor.Decompress(&in, &out); });

    // The block decoder alone, without the stream's buffering.
    std::vector<std::pair<size_t, uint16_t>> blocks;  // offset, length
    for (size_t pos = 4; pos + 2 <= packed.size();) {
        const uint16_t len = static_cast<uint16_t>(packed[pos] | (packed[pos + 1] << 8));
        blocks.emplace_back(pos + 2, len);
        pos += 2 + len;
    }
    std::vector<uint8_t> block(Lzrw1KHMaxOutput);
    size_t sink = 0;
    const double blockOnly = MegabytesPerSecond(data.size(), [&] {
        for (const auto& [at, len] : blocks) sink += Lzrw1KHDecompress(packed.data() + at, block.data(), len);
    });

    std::vector<uint8_t> copy(data.size());
    const double memcpyRate = MegabytesPerSecond(data.size(), [&] {
        std::memcpy(copy.data(), data.data(), data.size());
        sink += copy[copy.size() / 2];
    });

    std::printf("TStreamCompressor.Decompress: %8.1f MB/s\n", stream);
    std::printf("Lzrw1KHDecompress, blocks:     %8.1f MB/s\n", blockOnly);
    std::printf("memcpy of the same bytes:      %8.1f MB/s\n", memcpyRate);
    std::printf("memcpy / stream decompression: %8.1f x\n", memcpyRate / stream);
    return sink == 0 ? 1 : 0;
}
