#pragma once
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
    explicit LevelBuilder(const Context& context);
    const std::vector<Level>& levels() const { return all; }
    // Draws and writes one level package; returns its contact picture (map with items outlined), owned by the
    // caller.
    cairo_surface_t* buildLevel(const Level& level) const;
    void writeCatalogues() const;
    void writeStartupPackage() const;
    // Overview sheets from the per-level contact pictures, in catalogue order.
    void writeSheets(const std::vector<cairo_surface_t*>& contacts) const;

private:
    const Context& ctx;
    std::vector<Level> all;
};

} // namespace artgen
