// Army figure tables: the demo's own, the same cut inside its last row, one whose count reaches
// past its rows, and an empty one.
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "tools/databuild/unit_figure_models.h"

namespace {

bool Write(zorel::fuzz::SeedSink& sink) {
    std::vector<databuild::UnitFigureModel> figures;
    std::string error;
    if (!databuild::ParseUnitFigures("figure 38 a\nbone a - 0 10 0 1 1 1 ff0000\nbone b a 0 0 0 1 1 1 force\n"
                                     "motion walk 30 30\nturn walk b 15 0.4 0 0\nfigure 54 b\nbone p - 0 5 0 1 5 1 804020\n",
                                     &figures, &error)) {
        return false;
    }
    std::vector<std::string> items;
    std::vector<databuild::UnitFigureTableRow> rows;
    databuild::LayOutUnitFigurePack(figures, &items, &rows);
    const std::string table = databuild::WriteUnitFigureTable(rows);
    sink.Add("figures-demo", table.data(), table.size());
    sink.Add("figures-cut", table.data(), table.size() - 3);
    std::string past = table;
    past[4] = 9;
    sink.Add("figures-count-past", past.data(), past.size());
    const std::string empty = databuild::WriteUnitFigureTable({});
    sink.Add("figures-empty", empty.data(), empty.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(unit_figure_table, Write)
