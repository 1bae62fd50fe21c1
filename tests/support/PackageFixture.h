#pragma once
// Small packages and block streams laid out by hand, independent of the build tool's writer,
// for the reader's tests, the mutation test and the fuzzer's seeds.
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

struct TFixtureNode {
    std::string Name;
    uint8_t Kind = 1;               // 0 directory
    std::vector<uint8_t> Data;      // the bytes stored for a file
    uint8_t Compressed = 0;         // 1: Data is a block stream
    int32_t ContentSize = -1;       // -1: the size of Data
    std::vector<TFixtureNode> Children;
};

inline TFixtureNode FixtureFile(const std::string& name, const std::string& text) {
    return TFixtureNode{name, 1, std::vector<uint8_t>(text.begin(), text.end()), 0, -1, {}};
}

inline TFixtureNode FixtureDir(const std::string& name, std::vector<TFixtureNode> children) {
    return TFixtureNode{name, 0, {}, 0, -1, std::move(children)};
}

struct TFixturePackage {
    std::vector<uint8_t> Bytes;
    std::map<std::string, size_t> EntryAt;  // path -> file position of its 272-byte entry
    std::map<std::string, size_t> DirAt;    // path ("" for the root) -> position of its header

    void PutInt32(size_t at, int32_t v) {
        for (int k = 0; k < 4; ++k) Bytes.at(at + k) = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
    }
    // Fields of an entry: 256 kind, 259 compressed, 260 content size, 264 stored size, 268 offset.
    void PutEntryInt32(const std::string& path, size_t field, int32_t v) { PutInt32(EntryAt.at(path) + field, v); }

    void Save(const std::string& fileName) const {
        std::ofstream f(fileName, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    }
};

namespace fixture_detail {

inline void PutShort(std::vector<uint8_t>& b, size_t at, const std::string& s) {
    b.at(at) = static_cast<uint8_t>(s.size());
    for (size_t i = 0; i < s.size(); ++i) b.at(at + 1 + i) = static_cast<uint8_t>(s[i]);
}

inline size_t Lay(TFixturePackage& p, const std::string& name, const std::vector<TFixtureNode>& items,
                  const std::string& prefix) {
    const size_t header = p.Bytes.size();
    p.DirAt[prefix] = header;
    p.Bytes.resize(header + 260 + 272 * items.size(), 0);
    PutShort(p.Bytes, header, name);
    p.PutInt32(header + 256, static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        const TFixtureNode& n = items[i];
        const size_t at = header + 260 + 272 * i;
        const std::string path = prefix + n.Name;
        p.EntryAt[path] = at;
        PutShort(p.Bytes, at, n.Name);
        p.Bytes[at + 256] = n.Kind;
        p.Bytes[at + 259] = n.Compressed;
        if (n.Kind == 0) {
            const size_t sub = Lay(p, n.Name, n.Children, path + "\\");
            p.PutInt32(at + 268, static_cast<int32_t>(sub));
        } else {
            const size_t data = p.Bytes.size();
            p.Bytes.insert(p.Bytes.end(), n.Data.begin(), n.Data.end());
            p.PutInt32(at + 260, n.ContentSize >= 0 ? n.ContentSize : static_cast<int32_t>(n.Data.size()));
            p.PutInt32(at + 264, static_cast<int32_t>(n.Data.size()));
            p.PutInt32(at + 268, static_cast<int32_t>(data));
        }
    }
    return header;
}

}  // namespace fixture_detail

// The 15-byte header, the root at 15, each directory's table followed by its subdirectories
// and the files' data where they are met.
inline TFixturePackage LayOutPackage(const std::vector<TFixtureNode>& root) {
    TFixturePackage p;
    p.Bytes.assign(15, 'x');
    fixture_detail::Lay(p, "", root, "");
    return p;
}

// A block stream of the given blocks (each flag byte first), with the given total.
inline std::vector<uint8_t> BlockStream(int32_t total, const std::vector<std::vector<uint8_t>>& blocks) {
    std::vector<uint8_t> s;
    for (int k = 0; k < 4; ++k) s.push_back(static_cast<uint8_t>(static_cast<uint32_t>(total) >> (8 * k)));
    for (const auto& b : blocks) {
        s.push_back(static_cast<uint8_t>(b.size() & 0xFF));
        s.push_back(static_cast<uint8_t>(b.size() >> 8));
        s.insert(s.end(), b.begin(), b.end());
    }
    return s;
}

// A stored block: flag 0x80 and the bytes.
inline std::vector<uint8_t> StoredBlock(const std::string& text) {
    std::vector<uint8_t> b{0x80};
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

// A Glyphet file of the given glyphs: (code, width, height) with masks of ink 0xFF.
struct TFixtureGlyph {
    uint8_t Code;
    int32_t Width;
    int32_t Height;
};

inline std::vector<uint8_t> GlyphetFile(const std::vector<TFixtureGlyph>& glyphs, uint32_t versionBits = 0x3F800000u) {
    std::vector<uint8_t> f(16, 0);
    for (int k = 0; k < 4; ++k) f[k] = static_cast<uint8_t>(versionBits >> (8 * k));
    f[12] = static_cast<uint8_t>(glyphs.size());
    auto put = [&f](int32_t v) {
        for (int k = 0; k < 4; ++k) f.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    };
    for (const TFixtureGlyph& g : glyphs) {
        put(g.Width);
        put(g.Height);
        put(g.Width * g.Height);
        f.push_back(0);
        f.push_back(g.Code);
        f.push_back(0);
        f.push_back(0);
        f.insert(f.end(), static_cast<size_t>(g.Width * g.Height), 0xFF);
    }
    return f;
}
