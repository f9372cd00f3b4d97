#pragma once
#include "CairoHandles.h"
#include "Context.h"

#include <string>
#include <vector>

namespace artgen {

// Hidden-object levels: one asset package per level (map picture, item pictures, level file; the first
// levels' packages also among the packaged resources), the start-up package, the three level catalogues
// and the level contact sheets.
class LevelBuilder {
public:
    struct Level {
        std::string name;
        int theme = 0;
        int number = 1; // 1-based position in the catalogue
    };
    // What a level was drawn with, for checks: its items in every layout and the decoys on the map
    // (pictures by code point, centres and sides in map units, y down).
    struct Piece {
        char32_t picture;
        double cx, cy, side;
    };
    struct Plan {
        std::vector<std::vector<Piece>> layouts; // "default" first, then the replays'
        std::vector<Piece> decoys;
    };
    explicit LevelBuilder(const Context& context);
    const std::vector<Level>& levels() const { return all; }
    // Draws and writes one level package; returns its contact picture (map with items outlined), owned by the
    // caller.
    SurfacePtr buildLevel(const Level& level, Plan* plan = nullptr) const;
    void writeCatalogues() const;
    void writeStartupPackage() const;
    // Overview sheets from the per-level contact pictures, in catalogue order.
    void writeSheets(const std::vector<SurfacePtr>& contacts) const;

private:
    const Context& ctx;
    std::vector<Level> all;
};

} // namespace artgen
