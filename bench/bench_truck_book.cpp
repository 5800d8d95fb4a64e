// Benchmark (not a test): the master's book of a master with 300 houses of 5
// goods lines with 3 NCM codes each, next to libxlsxwriter writing the same
// cells directly.
//
//   bench_truck_book [--rows HOUSES] [--runs R] [--pg "host=... port=... dbname=... user=..."] [--keep]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite (a file in a temporary folder). 20 masters of HOUSES
// houses (300 unless given) are seeded; the book is made of the tenth.
//
// book        the screen's Excel button: the terminal check, the reads, the
//             workbook model, the fitting of the columns and the saved file
// bare        the same statements on the bare engine, and the same cells,
//             formats, picture and widths written straight through
//             libxlsxwriter
// bare xlsx   the libxlsxwriter part of it alone
// Beside the times, each side's growth of the process's resident memory
// (bench::ResidentGrowth). The book of one master is written whole, as the
// button writes it, and so is the bare side's.
// Each figure is the median of the runs after one warm-up run. --keep leaves
// the last book and the bare files in a folder it names.
#include "BareSql.h"
#include "BenchSession.h"
#include "TruckSeed.h"

#include "company/U_Endereco.h"
#include "platform/db/Connection.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckBook.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// These four numbers fix the size of the seed. With 300 houses to a master they give 20 × 300 =
// 6,000 houses, 30,000 goods lines and 90,000 NCM rows. kDestinos also ties semeia's destination
// codes to its houses, so both inserts have to use the same value.
constexpr int kMasters = 20;
constexpr int kDestinos = 3;
constexpr int kLinhas = 5;
constexpr int kNcm = 3;

// Adds clients, destinations, houses, goods lines and NCM codes in one transaction. Every parent
// code is computed from the child's own number, counted from 1, so no insert has to read back a
// key. The S_TruckMaster rows are not made here, though the table is analyzed at the end.
void semeia(db::Connection& c, int houses)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    const int totalHouses = kMasters * houses;
    const int linhas = totalHouses * kLinhas;
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    bench::seedCurrencies(db);
    bench::insertBatched(db, u"Cliente"_s, {u"Cl_Codigo"_s, u"Cl_Fanta"_s, u"Cl_Cgc"_s}, 1000,
                         [](int i, QVariantList& v) {
                             v << i << u"CLIENTE %1"_s.arg(i) << u"%1.345.678/0001-90"_s.arg(i % 90 + 10);
                         });
    bench::insertBatched(db, u"S_TruckDestino"_s, {u"Det_Codigo"_s, u"Det_CodMaster"_s, u"Det_TermDesNome"_s},
                         kMasters * kDestinos, [](int i, QVariantList& v) {
                             // Destinations come in runs of three for each master: number 28 gives
                             // (28 - 1) / 3 + 1 = master 10 and terminal 1, so master 10 owns 28,
                             // 29 and 30.
                             v << i << (i - 1) / kDestinos + 1 << u"TERMINAL %1"_s.arg((i - 1) % kDestinos + 1);
                         });
    bench::insertBatched(db, u"S_Servico"_s,
                         {u"Sv_Codigo"_s, u"Sv_CodMaster"_s, u"Sv_Referencia"_s, u"Sv_TipoParam"_s,
                          u"Sv_CodDestino"_s, u"Sv_ClienteCod"_s, u"Sv_ClienteFanta"_s, u"Sv_LI"_s, u"Sv_Peso"_s},
                         totalHouses, [houses](int j, QVariantList& v) {
                             // Integer division puts each run of `houses` numbers under one
                             // master, and the remainder deals them over that master's three
                             // destinations. With 300 houses, j = 2701 gives m = 10 and d = 27 + 1
                             // + 1 = 29, which is one of master 10's destinations. A formula that
                             // left the range 28 to 30 would put the house under another master's
                             // terminal.
                             const int m = (j - 1) / houses + 1;
                             const int d = (m - 1) * kDestinos + (j % kDestinos) + 1;
                             v << j << m << bench::truckHouseRef(j) << u"truck"_s << d << (j % 1000 + 1)
                               << u"CLIENTE %1"_s.arg(j % 1000 + 1) << u"LI%1"_s.arg(j) << j * 1.5;
                         });
    bench::insertBatched(db, u"S_TruckItens"_s,
                         {u"Itt_Codigo"_s, u"Itt_CodHouse"_s, u"Itt_Item"_s, u"Itt_Volume"_s, u"Itt_PesoBruto"_s,
                          u"Itt_PesoLiquido"_s, u"Itt_Cubagem"_s, u"Itt_Fatura"_s, u"Itt_ValorFOB"_s,
                          u"Itt_MoedaFOB"_s, u"Itt_ValorCIF"_s, u"Itt_MoedaCIF"_s, u"Itt_Descricao"_s},
                         linhas, [](int k, QVariantList& v) {
                             // Line k belongs to house (k - 1) / 5 + 1, so k = 6 is item 1 of
                             // house 2. The item number is stored as text and leBare sorts on it,
                             // which keeps numeric order only while kLinhas stays below 10. FOB is
                             // in currency 1 throughout; CIF is in currency 2 on every fourth
                             // line.
                             v << k << (k - 1) / kLinhas + 1 << QString::number((k - 1) % kLinhas + 1)
                               << double(k % 40 + 1) << 1000.0 + k % 977 / 3.0 << 900.0 + k % 911 / 7.0
                               << 2.0 + k % 13 / 4.0 << u"INV-%1"_s.arg(k) << 1000.0 + k % 313 << 1
                               << 1250.0 + k % 517 / 8.0 << (k % 4 == 0 ? 2 : 1)
                               << u"PECAS E ACESSORIOS %1"_s.arg(k % 97);
                         });
    bench::insertBatched(db, u"S_TruckNCM"_s, {u"Nct_Codigo"_s, u"Nct_CodItem"_s, u"Nct_NCM"_s}, linhas * kNcm,
                         [](int n, QVariantList& v) {
                             v << n << (n - 1) / kNcm + 1 << u"8708.%1"_s.arg(n % 9000 + 1000);
                         });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    if (pg)
        bench::analyze(db, {u"A_Moeda"_s, u"Cliente"_s, u"S_TruckDestino"_s, u"S_Servico"_s, u"S_TruckItens"_s,
                            u"S_TruckNCM"_s, u"S_TruckMaster"_s});
}

// The bare side: the same statements read with plain Qt SQL into plain rows.
struct Linha {
    // Itt_Codigo, the key by which leBare later hands the NCM codes to their line.
    int item;
    // v holds volume, gross weight, net weight and cubage in that order; escreveBare writes v[c]
    // to column 5 + c and sums it in tot[c], so the order must match the sheet's columns.
    double v[4], fob, cif;
    int mfob, mcif;
    QString fatura, descricao;
    std::vector<QString> ncm;
};
struct House {
    int codigo;
    QString fanta, cgc, li;
    std::vector<Linha> linhas;
};
struct Destino {
    int codigo;
    QString terminal;
    std::vector<House> houses;
};
// The whole master in memory: destinations own their houses, houses their lines, lines their
// codes. siglas maps a currency code to its sign and is filled with the rows whose Mo_Inativo is
// 0.
struct Dados {
    std::vector<Destino> destinos;
    std::map<int, QString> siglas;
};

// Prepares and runs a statement with exactly one positional placeholder, bound to pp1. The
// statements built on `sub` in leBare meet this because the subquery carries their single question
// mark.
QSqlQuery roda(QSqlDatabase db, const QString& sql, const QVariant& pp1)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        bench::fail(q, "prepare");
    q.addBindValue(pp1);
    if (!q.exec())
        bench::fail(q, "exec");
    return q;
}

// Reads one master in five statements, from the top of the tree down, and joins the levels in
// memory. Destinations must come before houses, houses before lines and lines before codes,
// because each step looks up the place its parent was given in the step before.
Dados leBare(QSqlDatabase db, int master)
{
    Dados d;
    const QString sub = u"(SELECT Det_Codigo from S_TruckDestino where Det_CodMaster = ?)"_s;
    QSqlQuery q = roda(db, u"SELECT Mo_Codigo, Mo_Sigla from A_Moeda where Mo_Inativo = ?"_s, 0);
    while (q.next())
        d.siglas[q.value(0).toInt()] = q.value(1).toString();
    // Maps a destination code to its index in d.destinos. An index stays right when the vector
    // grows, where a pointer to an element could be left dangling.
    std::map<int, std::size_t> dest;
    // The assignment below replaces the old query only after the new one has run, so without this
    // the previous result would still be open on the connection meanwhile.
    q.finish();
    q = roda(db, u"SELECT Det_Codigo, Det_TermDesNome from S_TruckDestino where Det_CodMaster = ? Order by Det_Codigo"_s,
             master);
    while (q.next()) {
        dest[q.value(0).toInt()] = d.destinos.size();
        d.destinos.push_back({q.value(0).toInt(), q.value(1).toString(), {}});
    }
    std::map<int, std::pair<std::size_t, std::size_t>> hs;
    q.finish();
    q = roda(db, u"SELECT Sv_Codigo, Sv_CodDestino, Sv_ClienteFanta, Cl_Cgc, Sv_LI from S_Servico LEFT OUTER JOIN "
                 u"Cliente ON Cl_Codigo = Sv_ClienteCod where Sv_CodDestino IN "_s + sub + u" Order by Sv_Codigo"_s,
             master);
    while (q.next()) {
        auto& v = d.destinos[dest[q.value(1).toInt()]].houses;
        // Taken before the push_back, v.size() is the index the house is about to get. The pair
        // (destination index, house index) is what the goods lines use to find it.
        hs[q.value(0).toInt()] = {dest[q.value(1).toInt()], v.size()};
        v.push_back({q.value(0).toInt(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(), {}});
    }
    std::map<int, Linha*> its;
    q.finish();
    q = roda(db, u"SELECT Itt_Codigo, Itt_CodHouse, Itt_Volume, Itt_PesoBruto, Itt_PesoLiquido, Itt_Cubagem, "
                 u"Itt_Fatura, Itt_ValorFOB, Itt_MoedaFOB, Itt_ValorCIF, Itt_MoedaCIF, Itt_Descricao from "
                 u"S_TruckItens INNER JOIN S_Servico ON Itt_CodHouse = Sv_Codigo where Sv_CodDestino IN "_s
                 + sub + u" Order by Itt_CodHouse, Itt_Item, Itt_Codigo"_s,
             master);
    while (q.next()) {
        const auto h = hs[q.value(1).toInt()];
        // Filled by position, so the values follow the members of Linha and not the columns of the
        // SELECT: FOB (7) and CIF (9) come first, then their currencies (8) and (10), then the
        // invoice (6) and the description (11).
        d.destinos[h.first].houses[h.second].linhas.push_back(
            {q.value(0).toInt(),
             {q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble()},
             q.value(7).toDouble(), q.value(9).toDouble(), q.value(8).toInt(), q.value(10).toInt(),
             q.value(6).toString(), q.value(11).toString(), {}});
    }
    // Pointers to the lines are taken only now, when all lines have been added; a later push_back
    // into one of these vectors could move its elements and leave `its` pointing at freed memory.
    for (auto& de : d.destinos)
        for (auto& h : de.houses)
            for (auto& l : h.linhas)
                its[l.item] = &l;
    q.finish();
    q = roda(db, u"SELECT Nct_CodItem, Nct_NCM from S_TruckNCM INNER JOIN S_TruckItens ON Nct_CodItem = Itt_Codigo "
                 u"INNER JOIN S_Servico ON Itt_CodHouse = Sv_Codigo where Sv_CodDestino IN "_s
                 + sub + u" Order by Nct_CodItem, Nct_NCM"_s,
             master);
    // The statement filters on the same destinations as the goods lines query, so each Nct_CodItem
    // has its pointer in `its`. The two filters must be changed together: operator[] would give a
    // null pointer for an unknown line.
    while (q.next())
        its[q.value(0).toInt()]->ncm.push_back(q.value(1).toString());
    return d;
}

// The same cells, formats, picture and widths as the book, straight through
// the library.
void escreveBare(const Dados& d, const QByteArray& logo, const QString& path)
{
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    // A size of 0 keeps the library's default font size, a null num the general number format, and
    // an align of 0 the default alignment. The workbook owns the formats and frees them in
    // workbook_close.
    auto fmt = [wb](double size, const char* num, bool bold = false, int align = 0) {
        lxw_format* f = workbook_add_format(wb);
        if (size > 0)
            format_set_font_size(f, size);
        if (num)
            format_set_num_format(f, num);
        if (bold)
            format_set_bold(f);
        if (align)
            format_set_align(f, std::uint8_t(align));
        return f;
    };
    lxw_format* oito = fmt(8, nullptr);
    lxw_format* oitoCentro = fmt(8, nullptr, false, LXW_ALIGN_CENTER);
    lxw_format* texto = fmt(8, "@");
    lxw_format* volume = fmt(8, "###,###,##0", false, LXW_ALIGN_CENTER);
    lxw_format* peso = fmt(8, "###,###,##0.000", false, LXW_ALIGN_RIGHT);
    lxw_format* valor = fmt(8, "###,###,##0.00", false, LXW_ALIGN_CENTER);
    lxw_format* titulo = fmt(0, nullptr, true, LXW_ALIGN_CENTER);
    format_set_font_color(titulo, 0x0000FF);
    format_set_pattern(titulo, LXW_PATTERN_SOLID);
    format_set_fg_color(titulo, 0xFFFF00);
    format_set_border(titulo, LXW_BORDER_THIN);
    lxw_format* cabecalho = fmt(0, nullptr, true, LXW_ALIGN_CENTER);
    format_set_font_color(cabecalho, 0x000080);
    format_set_pattern(cabecalho, LXW_PATTERN_SOLID);
    format_set_fg_color(cabecalho, 0xFFFF00);
    format_set_border(cabecalho, LXW_BORDER_THIN);
    lxw_format* total = fmt(0, nullptr, true);
    format_set_top(total, LXW_BORDER_THIN);
    lxw_format* totalVol = fmt(0, "###,###,##0", true, LXW_ALIGN_CENTER);
    format_set_top(totalVol, LXW_BORDER_THIN);
    lxw_format* totalPeso = fmt(0, "###,###,##0.000", true, LXW_ALIGN_RIGHT);
    format_set_top(totalPeso, LXW_BORDER_THIN);
    lxw_format* razao = fmt(14, nullptr, true);
    format_set_bottom(razao, LXW_BORDER_THIN);
    lxw_format* linhaEnd = fmt(8, nullptr);

    // The picture is left out when main found none to encode. Rows and columns count from zero in
    // the library, so (1, 1) is cell B2.
    lxw_image_options io{};
    if (!logo.isEmpty())
        worksheet_insert_image_buffer_opt(ws, 1, 1, reinterpret_cast<const unsigned char*>(logo.constData()),
                                      std::size_t(logo.size()), &io);
    worksheet_write_string(ws, 0, 3, "GRUPO TAVRO", razao);
    worksheet_set_row(ws, 1, 6, nullptr);
    worksheet_set_row(ws, 5, 6, nullptr);
    for (int r = 2; r <= 4; ++r) {
        worksheet_set_row(ws, lxw_row_t(r), 9.75, nullptr);
        worksheet_write_string(ws, lxw_row_t(r), 3, "Rua Um, 100 - Centro", linhaEnd);
    }
    worksheet_write_string(ws, 8, 1, "SANTOS, SEGUNDA-FEIRA, 2  DE MARçO DE 2026 ", nullptr);
    worksheet_write_string(ws, 8, 9, "Book DOC10", nullptr);
    static const char* const titulos[] = {"#", "Cliente", "C.N.P.J.", "L.I.", "Volume", "GW", "NW",
                                          "m3", "Fatura", "Frete", "FOB", "CIF", "Mercadoria", "NCM"};
    // Columns 10 to 12 (Frete, FOB, CIF) get "Valor" above their title; the other upper cells are
    // empty but keep the title's fill and border. titulos starts at 0 while the columns start at
    // 1, hence c - 1.
    for (int c = 1; c <= 14; ++c) {
        worksheet_write_string(ws, 10, lxw_col_t(c), c >= 10 && c <= 12 ? "Valor" : "", titulo);
        worksheet_write_string(ws, 11, lxw_col_t(c), titulos[c - 1], titulo);
    }
    // Each cell once: the body is gathered row by row and then written in
    // order, as the workbook layer does.
    struct Cel {
        int tipo = -1; // 0 blank, 1 text, 2 number
        double num = 0;
        QByteArray str;
        lxw_format* f = nullptr;
    };
    std::map<int, std::array<Cel, 26>> corpo;
    auto poe = [&corpo](int r, int c, int tipo, double num, const QByteArray& str, lxw_format* f) {
        Cel& x = corpo[r][std::size_t(c)];
        // A blank never turns a text or number back into a blank, but the number and the format
        // below are replaced on each call. A row must therefore be filled by `fila` before its
        // values are set: filling afterwards would leave a number cell at 0.
        if (tipo > 0 || x.tipo < 0)
            x.tipo = tipo;
        x.num = num;
        if (tipo == 1)
            x.str = str;
        x.f = f;
    };
    // Gives a row its base look over columns A to Z. Volume and the three value columns take the
    // format passed in, the others the plain size 8; `poe` then overrides single cells.
    auto fila = [&](int r, lxw_format* meio) {
        for (int c = 0; c < 26; ++c)
            poe(r, c, 0, 0, QByteArray(), c == 5 || (c >= 10 && c <= 12) ? meio : oito);
    };
    // r is the row of the terminal's title at the top of the destination loop and the last row
    // used inside the house loop. That is why each house, each further line and the total step
    // forward with ++r before they write.
    int r = 13;
    // Declared outside the destination loop, so the numbering of the houses runs on from one
    // terminal to the next.
    int numero = 0;
    char buf[64];
    for (const Destino& de : d.destinos) {
        // Written directly and not through `corpo`: the body never holds this row, and a workbook
        // from workbook_new keeps its cells in memory until it is closed, so the order of rows is
        // free here.
        worksheet_merge_range(ws, lxw_row_t(r), 1, lxw_row_t(r), 14,
                              (u"TERMINAL: "_s + de.terminal).toUtf8().constData(), cabecalho);
        double tot[4] = {0, 0, 0, 0};
        for (const House& h : de.houses) {
            ++r;
            fila(r, oitoCentro);
            std::snprintf(buf, sizeof buf, "%d", ++numero);
            poe(r, 1, 1, 0, QByteArray(buf), texto);
            poe(r, 2, 1, 0, h.fanta.toUtf8(), texto);
            poe(r, 3, 1, 0, h.cgc.toUtf8(), texto);
            poe(r, 4, 1, 0, h.li.toUtf8(), texto);
            for (std::size_t k = 0; k < h.linhas.size(); ++k) {
                const Linha& l = h.linhas[k];
                // The first goods line shares the row of the house's number, client and L.I.; only
                // the later ones open a row of their own. A house without lines takes just that
                // one row.
                if (k > 0) {
                    ++r;
                    fila(r, oitoCentro);
                }
                // A zero quantity is left as the blank cell that `fila` made, and the total loses
                // nothing by it.
                for (int c = 0; c < 4; ++c)
                    if (l.v[c] != 0) {
                        poe(r, 5 + c, 2, l.v[c], QByteArray(), c == 0 ? volume : peso);
                        tot[c] += l.v[c];
                    }
                poe(r, 9, 1, 0, l.fatura.toUtf8(), texto);
                // A currency code that is not in siglas gives an empty text, which is written as a
                // formatted blank at the end.
                const auto sig = [&](int m) {
                    const auto s = d.siglas.find(m);
                    return s == d.siglas.end() ? QByteArray() : s->second.toUtf8();
                };
                poe(r, 10, 1, 0, sig(l.mcif), oitoCentro);
                poe(r, 11, 1, 0, sig(l.mfob), oitoCentro);
                poe(r, 12, 1, 0, sig(l.mcif), oitoCentro);
                poe(r, 13, 1, 0, l.descricao.toUtf8(), oito);
                fila(r + 1, oitoCentro);
                poe(r + 1, 10, 2, std::nearbyint((l.cif - l.fob) * 100) / 100, QByteArray(), valor);
                poe(r + 1, 11, 2, l.fob, QByteArray(), valor);
                poe(r + 1, 12, 2, l.cif, QByteArray(), valor);
                // A line needs two rows even with no code or one, since its currencies stand on
                // the first and its amounts on the second. With three codes usadas is 3: a line
                // starting on row 14 fills 14 to 16, r ends on 16 and the next line starts on 17.
                const int usadas = std::max<int>(2, int(l.ncm.size()));
                for (int x = 2; x < usadas; ++x)
                    fila(r + x, oitoCentro);
                for (std::size_t n = 0; n < l.ncm.size(); ++n)
                    poe(r + int(n), 14, 1, 0, l.ncm[n].toUtf8(), oito);
                r += usadas - 1;
            }
        }
        ++r;
        poe(r, 1, 1, 0, (u"Total: "_s + de.terminal).toUtf8(), total);
        // Columns 5 to 8 are skipped because the loop below puts the sums there; the rest get a
        // blank so that the top border runs across the whole total row.
        for (int c = 2; c <= 14; ++c)
            if (c < 5 || c > 8)
                poe(r, c, 0, 0, QByteArray(), total);
        for (int c = 0; c < 4; ++c)
            poe(r, 5 + c, 2, tot[c], QByteArray(), c == 0 ? totalVol : totalPeso);
        // Leaves two empty rows: a total on row 29 puts the next terminal's title on row 32. After
        // the last terminal r is also three past the total, and the closing lines are placed from
        // there.
        r += 3;
    }
    // The map yields the rows in ascending order. Cells whose tipo is still -1, such as column 0
    // of a total row, are not written at all; an empty text falls through to the blank branch and
    // so keeps its format.
    for (const auto& [linha, celulas] : corpo)
        for (std::size_t c = 0; c < celulas.size(); ++c) {
            const Cel& x = celulas[c];
            if (x.tipo == 2)
                worksheet_write_number(ws, lxw_row_t(linha), lxw_col_t(c), x.num, x.f);
            else if (x.tipo == 1 && !x.str.isEmpty())
                worksheet_write_string(ws, lxw_row_t(linha), lxw_col_t(c), x.str.constData(), x.f);
            else if (x.tipo >= 0)
                worksheet_write_blank(ws, lxw_row_t(linha), lxw_col_t(c), x.f);
        }
    worksheet_write_string(ws, lxw_row_t(r + 1), 1, "GRUPO TAVRO", nullptr);
    worksheet_write_string(ws, lxw_row_t(r + 3), 1, "MARIA SOUZA", nullptr);
    worksheet_set_column(ws, 0, 0, 1, nullptr);
    worksheet_set_column(ws, 1, 1, 1.6, nullptr);
    worksheet_set_column(ws, 2, 2, 25, nullptr);
    worksheet_set_column(ws, 3, 4, 18, nullptr);
    worksheet_set_column(ws, 5, 8, 12, nullptr);
    worksheet_set_column(ws, 9, 14, 14, nullptr);
    worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
    // The file is put together and saved here, so this call holds much of the writing time. It
    // also frees the workbook with its sheet and formats, none of which may be used afterwards.
    workbook_close(wb);
}

} // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const bench::Options o(app.arguments(), 300, 5);
    // semeia divides by the number of houses to find the master, so zero or a negative count from
    // the command line is raised to one.
    const int houses = qMax(1, o.rows);

    bench::ScreenSession bs(o.pg, {21});
    Session& session = bs.session();
    db::Connection& conn = session.connection();
    // seedTruck runs first and is told the number of masters; semeia then numbers its destinations
    // and houses for masters 1 to kMasters.
    const double seeded = bench::timed([&] {
        bench::seedTruck(conn, kMasters, 0);
        semeia(conn, houses);
    });
    std::printf("engine %s: %d masters of %d houses, %d goods lines of %d NCM codes each, seeded in %.0f ms\n",
                bs.engine(), kMasters, houses, kLinhas, kNcm, seeded);

    const int master = kMasters / 2;
    // The screen below is not passed a master, so opening this session query on record 10 is the
    // only place where the run names one. leBare gets the same number, which keeps both sides on
    // the same data.
    db::Query& q = session.truck().qyMaster;
    q.close();
    q.SQL = QStringList{u"SELECT * from S_TruckMaster"_s, u"where Mat_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(master);
    q.open();

    TF_TruckBook f;
    f.show();
    // Built from the same settings, so it reads the same database; the seeding has been committed
    // by now.
    bench::Bare bare(conn.settings());
    // The picture is encoded once, ahead of the runs, so the PNG compression does not count in the
    // bare side's time. It stays empty when there is no image.
    QByteArray logo;
    {
        const TF_Endereco endereco;
        QBuffer b(&logo);
        b.open(QIODevice::WriteOnly);
        if (!endereco.ImageGeral.isNull())
            endereco.ImageGeral.save(&b, "PNG");
    }
    QTemporaryDir dir;
    std::vector<double> book, bareTotal, bareXlsx;
    double cresceBook = 0, cresceBare = 0;
    for (int run = 0; run <= o.runs; ++run) {
        const double t = bench::timedGrowth(cresceBook, [&] { f.SB_ExcelClick(); });
        // An empty name means that no file came out; stopping here keeps a failed run from being
        // counted as a fast one.
        if (f.ArquivoExcel.isEmpty())
            throw std::runtime_error("the book was not saved");
        double x = 0;
        // The outer time covers the reads and the writing, and x only the writing within it, so
        // "bare" includes "bare xlsx" and the two must not be added up.
        const double b = bench::timedGrowth(cresceBare, [&] {
            const Dados d = leBare(bare.db(), master);
            x = bench::timed([&] { escreveBare(d, logo, dir.filePath(u"bare%1.xlsx"_s.arg(run))); });
        });
        // Only the times of the warm-up are dropped. Both growth variables have already been
        // through timedGrowth in that run.
        if (run == 0)
            continue; // warm-up
        book.push_back(t);
        bareTotal.push_back(b);
        bareXlsx.push_back(x);
    }
    if (app.arguments().contains(u"--keep"_s)) { // both files, to compare them
        // Without this the folder and the bare files in it would be deleted when dir goes out of
        // scope. The book is copied in because it was saved elsewhere, under the name in
        // ArquivoExcel.
        dir.setAutoRemove(false);
        QFile::copy(f.ArquivoExcel, dir.filePath(u"book.xlsx"_s));
        std::printf("files kept in %s\n", qPrintable(dir.path()));
    }
    std::printf("runs: %d after a warm-up (medians)\n", o.runs);
    bench::reportRuns("book", book);
    bench::reportRuns("bare", bareTotal);
    bench::reportRuns("bare xlsx", bareXlsx);
    // Above 1 the book is slower than the bare side. The second ratio sets the whole book, reads
    // included, against the library's writing alone.
    std::printf("  ratio book/bare: %.2f   book/bare xlsx: %.2f\n", bench::median(book) / bench::median(bareTotal),
                bench::median(book) / bench::median(bareXlsx));
    std::printf("  process growth (VmHWM): book %.0f MB, bare %.0f MB\n", cresceBook, cresceBare);
    return 0;
}
