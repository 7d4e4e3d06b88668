/*
 * Lays the whole report out as lines of text before it opens the file: the summary and each
 * supplier become blocks, the blocks are dealt out to pages, and then the pages are painted. The
 * paging has to be finished first because each footer prints the number of pages. Paging and
 * painting share the measures below, so a change to one of them moves both.
 */
#include "window/qualification_report.h"

#include "platform/text/cp1252.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <array>

namespace quivanel::window {
namespace {

QString qs(const std::string& cp1252) { return text::fromCp1252(cp1252); }

// The page in points (72 a inch), A4, margins of 1.5 cm.
constexpr int kPageWidth = 595, kPageHeight = 842, kMargin = 42;
// The distance from one line's baseline to the next, in points.
constexpr int kLine = 13;
constexpr int kHeaderHeight = 58, kFooterHeight = 24;
// The height left for lines: 842 - 84 - 58 - 24 = 676 points, exactly 52 lines of 13.
constexpr int kBody = kPageHeight - 2 * kMargin - kHeaderHeight - kFooterHeight;
// Columns of a document line: type, number, issue, expiry, status.
constexpr std::array<int, 5> kColumns = {kMargin + 12, kMargin + 180, kMargin + 300, kMargin + 358, kMargin + 416};

// One printed line: a supplier's heading, one of its documents, or a line of the summary.
struct Line {
    enum Kind { Summary, Supplier, Document } kind;
    // A summary line uses the first cell only, a supplier's heading the first, second and last; a
    // document fills all five in the order of kColumns.
    std::array<std::string, 5> cells;
};

std::string shown(const std::optional<data::Date>& date) { return date ? data::brazilianDate(*date) : std::string(); }

// A supplier's lines: its heading, then each type at its state (a missing one without a document),
// and any other document it holds of a type already shown (a replaced licence).
std::vector<Line> supplierLines(const data::QualifiedSupplier& s) {
    std::vector<Line> lines;
    lines.push_back({Line::Supplier,
                     {s.code + "  " + s.nomeFantasia + "  -  " + s.nome, s.cnpj.empty() ? "" : "CNPJ " + s.cnpj, "",
                      "", data::statusText(s.worst)}});
    // The types lead, not the documents: a document whose type is not in this list gets no line.
    for (const data::TypeState& t : s.qualification.types) {
        bool any = false;
        for (const data::SupplierDocument& d : s.documents)
            if (d.type == t.type) {
                // The document whose expiry equals the type's carries the type's status, and the
                // others count as replaced. If the type runs until June, a document that ended in
                // March is marked as replaced.
                lines.push_back({Line::Document,
                                 {d.type, d.number, shown(d.issued), shown(d.expiry),
                                  d.expiry == t.expiry ? data::statusText(t.state) : "Substitu\xED" "do"}});
                any = true;
            }
        if (!any) lines.push_back({Line::Document, {t.type, "", "", "", data::statusText(t.state)}});
    }
    return lines;
}

}  // namespace

// `today` is only printed; the statuses arrive already worked out in `suppliers`. An empty list
// still gives one page, with a summary of zeros.
bool writeQualificationReport(const QString& file, const data::Pharmacy& pharmacy, const data::Date& today,
                              const std::vector<data::QualifiedSupplier>& suppliers) {
    // The summary first, then the suppliers; a supplier's block starts a new page rather than
    // being split, unless it is longer than a page.
    std::array<std::size_t, 4> counts{};
    // The status itself is the index, so its values must stay within 0 to 3.
    for (const data::QualifiedSupplier& s : suppliers) ++counts[static_cast<std::size_t>(s.worst.status)];
    std::vector<std::vector<Line>> blocks;
    blocks.push_back({{Line::Summary, {"Resumo: " + std::to_string(suppliers.size()) + " fornecedores", "", "", "", ""}}});
    for (data::DocumentStatus status : {data::DocumentStatus::Missing, data::DocumentStatus::Expired,
                                        data::DocumentStatus::Expiring, data::DocumentStatus::Valid})
        blocks.back().push_back(
            {Line::Summary, {data::statusName(status) + ": " + std::to_string(counts[static_cast<std::size_t>(status)]),
                             "", "", "", ""}});
    blocks.back().push_back({Line::Summary, {"", "", "", "", ""}});
    for (const data::QualifiedSupplier& s : suppliers) blocks.push_back(supplierLines(s));

    // Points at the lines inside the blocks: these must live until the painting ends, and no block
    // may gain or lose lines from here on.
    std::vector<std::vector<const Line*>> pages(1);
    int used = 0;
    for (const std::vector<Line>& block : blocks) {
        // Each block counts 4 points beyond its lines, here and in the running total.
        const int height = static_cast<int>(block.size()) * kLine + 4;
        // A block of 5 lines needs 69 points; with 620 used that makes 689, more than 676, so it
        // moves to a new page. One taller than a page stays where it is, since the next page could
        // not hold it either, and `used > 0` prevents an empty first page.
        if (used > 0 && used + height > kBody && height <= kBody) {
            pages.emplace_back();
            used = 0;
        }
        for (const Line& line : block) {
            // Reached only by a block taller than a page, as the step above made room for the
            // others.
            if (used + kLine > kBody) {
                pages.emplace_back();
                used = 0;
            }
            pages.back().push_back(&line);
            used += kLine;
        }
        used += 4;
    }

    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // The writer's own margins are off because the coordinates below add kMargin themselves. At 72
    // dots an inch one painter unit is one point, which lets the constants be used unscaled.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    writer.setTitle(qs("Qualifica\xE7\xE3o de fornecedores"));
    writer.setCreator(qs("QUIVANEL - Cadastro de Fornecedores"));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    QFont plain("DejaVu Sans", 8), bold("DejaVu Sans", 8, QFont::Bold), title("DejaVu Sans", 12, QFont::Bold);
    // Measured for the writer, not the screen, so that texts are cut at their width in the PDF.
    const QFontMetrics metrics(plain, &writer), boldMetrics(bold, &writer);
    const QString made = qs("Emitido em " + data::brazilianDate(today));
    const int pageCount = static_cast<int>(pages.size());
    for (int page = 0; page < pageCount; ++page) {
        // The first page exists once painting has begun; newPage is needed from the second on.
        if (page > 0 && !writer.newPage()) return false;
        int y = kMargin + 14;
        painter.setFont(title);
        painter.drawText(kMargin, y, qs(pharmacy.name));
        painter.setFont(plain);
        painter.drawText(QRect(kMargin, y - 12, kPageWidth - 2 * kMargin, 14), Qt::AlignRight, made);
        y += 14;
        painter.drawText(kMargin, y, qs("CNPJ " + pharmacy.cnpj));
        y += 14;
        painter.setFont(bold);
        painter.drawText(kMargin, y, qs("Qualifica\xE7\xE3o de fornecedores: documentos e validade"));
        painter.drawLine(kMargin, y + 6, kPageWidth - kMargin, y + 6);
        // The body starts at 100 whatever the heading took, so the baseline of the 52nd line is
        // 776, where the footer's strip begins.
        y = kMargin + kHeaderHeight;
        for (const Line* line : pages[static_cast<std::size_t>(page)]) {
            y += kLine;
            if (line->kind == Line::Document) {
                painter.setFont(plain);
                for (std::size_t c = 0; c < kColumns.size(); ++c) {
                    // A cell ends 6 points before the next column, the last one at the margin: the
                    // number runs from 222 to 336.
                    const int right = c + 1 < kColumns.size() ? kColumns[c + 1] - 6 : kPageWidth - kMargin;
                    painter.drawText(kColumns[c], y, metrics.elidedText(qs(line->cells[c]), Qt::ElideRight, right - kColumns[c]));
                }
            } else {
                painter.setFont(bold);
                // A supplier's heading must stop before the third column, where its CNPJ is
                // printed: 336 - 42 = 294 points. A summary line has the full 511.
                const int width = (line->kind == Line::Supplier ? kColumns[2] - 6 : kPageWidth - kMargin) - kMargin;
                painter.drawText(kMargin, y, boldMetrics.elidedText(qs(line->cells[0]), Qt::ElideRight, width));
                if (line->kind == Line::Supplier) {
                    painter.setFont(plain);
                    painter.drawText(kColumns[2], y, qs(line->cells[1]));
                    painter.setFont(bold);
                    painter.drawText(kColumns[4], y, qs(line->cells[4]));
                }
            }
        }
        painter.setFont(plain);
        painter.drawText(QRect(kMargin, kPageHeight - kMargin - 12, kPageWidth - 2 * kMargin, 14), Qt::AlignRight,
                         qs("P\xE1gina " + std::to_string(page + 1) + " de " + std::to_string(pageCount)));
    }
    return painter.end();
}

}  // namespace quivanel::window
