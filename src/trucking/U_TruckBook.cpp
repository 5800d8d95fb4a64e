/*
 * Builds an Excel sheet for one road-trip master, and holds the screen that previews its houses
 * and starts the export. LeBookMaster reads destinations, houses, goods lines and NCM codes into a
 * BookMaster tree, EscreveDestinosBook writes that tree as one block per destination, and
 * MontaBook puts the company header, the captions and the finish around the blocks. The screen
 * lists the houses through its own query, qyBook, and the export starts only when ConfereTerminais
 * accepts that list. The master comes from the session's shared truck module, so its current row
 * decides what is shown and written.
 */
#include "trucking/U_TruckBook.h"

#include "company/U_Endereco.h"
#include "platform/db/Connection.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckDestino.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// Colours as the sheet takes them (Windows order).
constexpr int kAmarelo = 65535;
// In this order blue is the high byte: 16711680 is FF0000 in hexadecimal and shows as blue, not
// red. Yellow, 65535, is 00FFFF, green plus red.
constexpr int kAzul = 16711680;
constexpr int kMarinho = 8388608;

// Columns of the sheet.
enum Coluna { A = 1, B, C, D, E, F, G, H, I, J, K, L, M, N, O, Z = 26 };

// These sheet masks take the point for thousands and the comma for decimals, the reverse of the
// mask the screen's grid uses. The "@" format makes Excel keep a value as text, so leading zeros
// of a document number survive.
const QString kFmtVolume = u"###.###.##0"_s;
const QString kFmtPeso = u"###.###.##0,000"_s;
const QString kFmtValor = u"###.###.##0,00"_s;
const QString kFmtTexto = u"@"_s;

// The master's destinations, as the blocks select them, for the statements
// that read what lies under them.
const QString kDestinosDoMaster = u"(SELECT Det_Codigo from S_TruckDestino where Det_CodMaster = :pp1)"_s;

// A statement's rows for :pp1 = `pp1`, on a query of its own; `linha` is
// called on each row with the query standing on it.
void percorre(const QStringList& sql, const QVariant& pp1, const std::function<void(db::Query&)>& linha)
{
    // A query of its own leaves the screens' queries and their current rows untouched. Each
    // statement passed in must contain :pp1, because the parameter is set unconditionally.
    db::Query q(&session().connection());
    q.cachedUpdates = false;
    q.SQL = sql;
    q.paramByName(u"pp1"_s).setValue(pp1);
    q.open();
    for (q.first(); !q.eof(); q.next())
        linha(q);
    q.close();
}

// The entry of `chave` in `mapa`; nullptr when it has none.
template <class Mapa>
const typename Mapa::mapped_type* acha(const Mapa& mapa, int chave)
{
    // Uses find rather than operator[], which would insert an empty entry for an unknown key and
    // make an orphan row look valid.
    const auto it = mapa.find(chave);
    return it == mapa.end() ? nullptr : &it->second;
}

// Everything in the sheet's rows is written in size 8.
void fonteOito(excel::Sheet& s, int r)
{
    s.range(r, A, r, Z).setFontSize(8);
}

// The four edges and the inner vertical lines, as every framed block.
void desenhaBordas(excel::Range area)
{
    for (int borda : {excel::EdgeTop, excel::EdgeBottom, excel::EdgeLeft, excel::EdgeRight, excel::InsideVertical})
        area.setBorder(borda, excel::Continuous);
}

// A value and its number format, written only when the value is not zero.
bool escreveNaoZero(excel::Range cel, double valor, const QString& formato)
{
    // The result tells the caller whether the cell was filled, so that it adds only written values
    // to its totals. The format goes on before the value.
    if (valor == 0)
        return false;
    cel.setNumberFormat(formato).setValue(valor);
    return true;
}

// A currency not in master.siglas, such as an inactive one, leaves the cell empty; the amount is
// still written.
void escreveSigla(excel::Range cel, const BookMaster& master, int moeda)
{
    const auto s = master.siglas.find(moeda);
    if (s != master.siglas.end())
        cel.setValue(s->second);
}

// One goods line from row r: its cargo, the currency symbols and the
// description on row r, the values on row r + 1, the NCM codes one a row from
// r. Answers the line's last row (at least r + 1).
int escreveLinha(excel::Sheet& s, const BookMaster& master, const BookLinha& l, int r, double totais[4])
{
    // Each cargo figure is added to its slot of `totais` as it is written: 0 volume, 1 gross
    // weight, 2 net weight, 3 cubage. The slots match columns F to I, and EscreveDestinosBook
    // relies on that order for the total row.
    fonteOito(s, r);
    if (escreveNaoZero(s.cell(r, F), l.volume, kFmtVolume))
        totais[0] += l.volume;
    if (escreveNaoZero(s.cell(r, G), l.pesoBruto, kFmtPeso))
        totais[1] += l.pesoBruto;
    if (escreveNaoZero(s.cell(r, H), l.pesoLiquido, kFmtPeso))
        totais[2] += l.pesoLiquido;
    if (escreveNaoZero(s.cell(r, I), l.cubagem, kFmtPeso))
        totais[3] += l.cubagem;
    s.cell(r, J).setNumberFormat(kFmtTexto).setValue(l.fatura);
    // Freight is shown only when both values are present, since it is their difference; with one
    // missing, the other would pass for freight.
    const bool frete = l.valorFOB != 0 && l.valorCIF != 0;
    if (frete)
        escreveSigla(s.cell(r, K), master, l.moedaCIF);
    if (l.valorFOB != 0)
        escreveSigla(s.cell(r, L), master, l.moedaFOB);
    if (l.valorCIF != 0)
        escreveSigla(s.cell(r, M), master, l.moedaCIF);

    fonteOito(s, r + 1);
    // With FOB 1200.00 and CIF 1500.00, column K gets 300.00, under the CIF currency's symbol.
    // Equal values give a written zero here, because this cell does not go through escreveNaoZero.
    if (frete)
        s.cell(r + 1, K).setNumberFormat(kFmtValor).setValue(text::roundBinaryHalfEven(l.valorCIF - l.valorFOB, 2));
    escreveNaoZero(s.cell(r + 1, L), l.valorFOB, kFmtValor);
    escreveNaoZero(s.cell(r + 1, M), l.valorCIF, kFmtValor);
    s.range(r, K, r + 1, M).setHorizontalAlignment(excel::AlignCenter);

    s.cell(r, N).setValue(l.descricao);
    // The first code shares row r with the description and each further one moves r down, so r is
    // no longer the line's first row after this loop.
    for (int k = 0; k < l.ncm.size(); ++k) {
        if (k > 0)
            ++r;
        fonteOito(s, r);
        s.cell(r, O).setValue(l.ncm.at(k));
    }
    // From row 15, no code or one code answers 16, because the values already fill row 16; two
    // codes also answer 16, and three answer 17. The next line can therefore start at the answer
    // plus one without overwriting anything.
    return l.ncm.size() < 2 ? r + 1 : r;
}

} // namespace

// ---------------------------------------------------------------- the body

BookMaster LeBookMaster(int codigo)
{
    // One statement per level is read, parents before children, and each level leaves a map from
    // database code to position in the tree for the next one. Positions are kept instead of
    // pointers because the vectors may move their elements as they grow.
    BookMaster m;
    // Only active currencies are loaded, hence the false passed for :pp1.
    percorre({u"SELECT Mo_Codigo, Mo_Sigla from A_Moeda"_s, u"where Mo_Inativo = :pp1"_s}, false, [&](db::Query& q) {
        m.siglas[q.field(0).asInteger()] = q.field(1).asString();
    });

    // If destinations 7 and 9 are read, the map holds 7 at 0 and 9 at 1, and a house with
    // Sv_CodDestino 9 goes into m.destinos[1].
    std::unordered_map<int, std::size_t> destinoDe;
    percorre({u"SELECT Det_Codigo, Det_TermDesNome from S_TruckDestino"_s, u"where Det_CodMaster = :pp1"_s,
              u"Order by Det_Codigo"_s},
             codigo, [&](db::Query& q) {
                 destinoDe[q.field(0).asInteger()] = m.destinos.size();
                 m.destinos.push_back(BookDestino{q.field(1).asString(), {}});
             });

    struct Onde {
        std::size_t destino, house;
    };
    std::unordered_map<int, Onde> houseDe;
    // The outer join keeps a house whose client is not found; its Cl_Cgc is then empty. Houses are
    // reached through their destination here, not through Sv_CodMaster as in the screen's list.
    percorre({u"SELECT Sv_Codigo, Sv_CodDestino, Sv_ClienteFanta, Cl_Cgc, Sv_LI from S_Servico"_s,
              u"LEFT OUTER JOIN Cliente ON Cl_Codigo = Sv_ClienteCod"_s,
              u"where Sv_CodDestino IN "_s + kDestinosDoMaster, u"Order by Sv_Codigo"_s},
             codigo, [&](db::Query& q) {
                 const std::size_t* d = acha(destinoDe, q.field(1).asInteger());
                 // The statements run one after the other, so a house may name a destination that
                 // the earlier read did not return; it is left out.
                 if (!d)
                     return;
                 std::vector<BookHouse>& houses = m.destinos[*d].houses;
                 houseDe[q.field(0).asInteger()] = Onde{*d, houses.size()};
                 houses.push_back(BookHouse{q.field(2).asString(), q.field(3).asString(), q.field(4).asString(), {}});
             });

    struct Item {
        std::size_t destino, house, linha;
    };
    std::unordered_map<int, Item> itemDe;
    // The order by house, item and code fixes the order of the lines within each house on the
    // sheet.
    percorre({u"SELECT Itt_Codigo, Itt_CodHouse, Itt_Volume, Itt_PesoBruto, Itt_PesoLiquido, Itt_Cubagem,"_s,
              u"Itt_Fatura, Itt_ValorFOB, Itt_MoedaFOB, Itt_ValorCIF, Itt_MoedaCIF, Itt_Descricao"_s,
              u"from S_TruckItens INNER JOIN S_Servico ON Itt_CodHouse = Sv_Codigo"_s,
              u"where Sv_CodDestino IN "_s + kDestinosDoMaster, u"Order by Itt_CodHouse, Itt_Item, Itt_Codigo"_s},
             codigo, [&](db::Query& q) {
                 const Onde* h = acha(houseDe, q.field(1).asInteger());
                 if (!h)
                     return;
                 BookLinha l;
                 l.volume = q.field(2).asFloat();
                 l.pesoBruto = q.field(3).asFloat();
                 l.pesoLiquido = q.field(4).asFloat();
                 l.cubagem = q.field(5).asFloat();
                 l.fatura = q.field(6).asString();
                 l.valorFOB = q.field(7).asFloat();
                 l.moedaFOB = q.field(8).asInteger();
                 l.valorCIF = q.field(9).asFloat();
                 l.moedaCIF = q.field(10).asInteger();
                 l.descricao = q.field(11).asString();
                 std::vector<BookLinha>& linhas = m.destinos[h->destino].houses[h->house].linhas;
                 itemDe[q.field(0).asInteger()] = Item{h->destino, h->house, linhas.size()};
                 linhas.push_back(std::move(l));
             });

    // Codes arrive sorted within each goods line and are appended in that order, which is the
    // order escreveLinha writes them down column O.
    percorre({u"SELECT Nct_CodItem, Nct_NCM from S_TruckNCM"_s,
              u"INNER JOIN S_TruckItens ON Nct_CodItem = Itt_Codigo"_s,
              u"INNER JOIN S_Servico ON Itt_CodHouse = Sv_Codigo"_s,
              u"where Sv_CodDestino IN "_s + kDestinosDoMaster, u"Order by Nct_CodItem, Nct_NCM"_s},
             codigo, [&](db::Query& q) {
                 if (const Item* i = acha(itemDe, q.field(0).asInteger()))
                     m.destinos[i->destino].houses[i->house].linhas[i->linha].ncm << q.field(1).asString();
             });
    return m;
}

// Answers the row where a further block would start, which MontaBook uses as the end of the body.
// Without destinations it answers 14, the starting row.
int EscreveDestinosBook(excel::Sheet& s, const BookMaster& master, const std::function<void()>& casa)
{
    int r = 14;
    // The house number runs on through all destinations; it does not restart with each block.
    int numero = 0;
    for (const BookDestino& destino : master.destinos) {
        excel::Range cabecalho = s.range(r, B, r, O);
        cabecalho.merge();
        s.cell(r, B).setValue(u"TERMINAL: "_s + destino.terminal);
        cabecalho.setFillColorBgr(kAmarelo).setHorizontalAlignment(excel::AlignCenter).setBold().setFontColorBgr(kMarinho);
        desenhaBordas(cabecalho);

        // Totals are per destination and cover cargo only; the money columns, which may mix
        // currencies, are not summed.
        double totais[4] = {0, 0, 0, 0};
        for (const BookHouse& house : destino.houses) {
            ++numero;
            ++r;
            fonteOito(s, r);
            // Called once per house, before its goods lines are written; the callback may be
            // empty.
            if (casa)
                casa();
            const QString dados[4] = {QString::number(numero), house.clienteFanta, house.clienteCgc, house.li};
            for (int k = 0; k < 4; ++k)
                s.cell(r, B + k).setNumberFormat(kFmtTexto).setValue(dados[k]);
            // The first goods line shares the row of the house's own data, later ones start below
            // the last row used. A house without lines takes just its one row.
            for (std::size_t k = 0; k < house.linhas.size(); ++k)
                r = escreveLinha(s, master, house.linhas[k], k == 0 ? r : r + 1, totais);
        }

        ++r;
        s.cell(r, B).setValue(u"Total: "_s + destino.terminal);
        s.range(r, B, r, O).setBold().setBorder(excel::EdgeTop, excel::Continuous);
        const QString formatos[4] = {kFmtVolume, kFmtPeso, kFmtPeso, kFmtPeso};
        for (int k = 0; k < 4; ++k)
            if (totais[k] != 0)
                s.cell(r, F + k).setValue(totais[k]).setNumberFormat(formatos[k]);
        // Leaves two blank rows between blocks. A block headed on row 14, with one house of one
        // single-code line, uses rows 15 and 16, has its total on 17 and puts the next header on
        // 20.
        r += 3;
    }
    return r;
}

// ---------------------------------------------------------------- the screen

TF_TruckBook::TF_TruckBook(QWidget* owner) : ui::Form(owner, "F_TruckBook", u"Book"_s)
{
    qyBook.setObjectName(u"qyBook"_s);
    qyBook.setConnection(&session().connection());
    DS_Book.setDataSet(&qyBook);

    // Both fields show the current row of the shared master and are read-only, so this screen
    // cannot edit it.
    db::DataSource* master = &session().truck().DS_Master;
    GB_Master = ui::named(new QGroupBox(u"Processo Master"_s, this), "GB_Master");
    DBText11 = ui::named(new ui::DBEdit(GB_Master), "DBText11");
    DBText11->setDataSource(master);
    DBText11->setDataField(u"Mat_RefMaster"_s);
    DBText11->setReadOnly(true);
    Label36 = ui::named(new QLabel(u"Número Doc"_s, GB_Master), "Label36");
    DBEdit22 = ui::named(new ui::DBEdit(GB_Master), "DBEdit22");
    DBEdit22->setDataSource(master);
    DBEdit22->setDataField(u"Mat_NrMaster"_s);
    DBEdit22->setReadOnly(true);
    auto* linhaMaster = new QHBoxLayout(GB_Master);
    linhaMaster->addWidget(DBText11);
    linhaMaster->addWidget(Label36);
    linhaMaster->addWidget(DBEdit22, 1);

    SB_Excel = ui::textButton(this, "SB_Excel", u"Excel"_s, u"Excel"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(GB_Master, 1);
    botoes->addWidget(SB_Excel);
    botoes->addWidget(SB_Fechar);

    DBGrid1 = ui::named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({ui::gridColumn(u"Sv_ClienteFanta"_s, u"Cliente"_s, 200),
                         ui::gridColumn(u"Det_TermDesNome"_s, u"Terminal (House)"_s, 200),
                         ui::gridColumn(u"Sv_Peso"_s, u"Peso Bruto"_s, 100, u"###,###,##0.000"_s)});
    DBGrid1->setDataSource(&DS_Book);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    listKeys({DBGrid1});

    ProgressBar1 = ui::named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);

    auto* box = new QVBoxLayout(this);
    box->addLayout(botoes);
    box->addWidget(DBGrid1, 1);
    box->addWidget(ProgressBar1);

    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { SB_FecharClick(); });
    registerTexts();
}

TF_TruckBook::~TF_TruckBook()
{
    // The grid is a child widget and outlives the members qyBook and DS_Book during destruction,
    // so it is detached before they go.
    DBGrid1->setDataSource(nullptr);
    qyBook.close();
}

int TF_TruckBook::CodigoMaster() const
{
    return CodigoMasterAberto();
}

void TF_TruckBook::FormShow()
{
    // Closing first lets the list be read afresh each time the form is shown. The outer join keeps
    // houses without a destination in the list, where ConfereTerminais can find them.
    qyBook.close();
    qyBook.SQL = QStringList{u"SELECT * from S_Servico"_s, u"LEFT OUTER JOIN S_TruckDestino"_s,
                             u"ON Sv_CodDestino = Det_Codigo"_s, u"where Sv_CodMaster = :pp1"_s,
                             u"Order by Det_TermDesNome"_s};
    qyBook.paramByName(u"pp1"_s).setAsInteger(CodigoMaster());
    qyBook.open();
    const QString nrMaster = session().truck().qyMaster.active()
        ? session().truck().qyMaster.fieldByName(u"Mat_NrMaster"_s).asString()
        : QString();
    // The title is more than decoration: MontaBook writes it into the sheet and the export passes
    // it on when saving.
    setWindowTitle(u"Book "_s + nrMaster);
    GB_Master->setTitle(Tr(u"Processo"_s) + u" Master"_s);
    Label36->setText(Tr(u"Número"_s) + u" Doc"_s);
}

void TF_TruckBook::SB_FecharClick()
{
    close();
}

bool TF_TruckBook::ConfereTerminais()
{
    // An empty list fails like a missing terminal does. The check matters because LeBookMaster
    // selects houses by destination, so a house without one would be missing from the sheet
    // unnoticed.
    bool completo = qyBook.active() && !qyBook.isEmpty();
    if (completo) {
        // Rows are read by index, stopping at the first empty terminal, and the list is then put
        // back on its first row.
        const int coluna = qyBook.fieldIndex(u"Det_TermDesNome"_s);
        const int linhas = qyBook.recordCount();
        for (int i = 0; i < linhas && completo; ++i)
            completo = !qyBook.valueAt(i, coluna).toString().isEmpty();
        qyBook.first();
    }
    if (!completo)
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Terminal"_s) + u" (HOUSE)"_s, ui::mkInformation, PegaIdioma());
    return completo;
}

void TF_TruckBook::ContaHouses()
{
    QtdeHouses = qyBook.active() ? qyBook.recordCount() : 0;
}

void TF_TruckBook::SB_ExcelClick()
{
    if (!TemNivel(u"21"_s))
        return;
    if (!ConfereTerminais())
        return;
    // Whatever way the export ends, the button, the progress bar and the
    // list come back.
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, &qyBook, excel::RowAfter::First});
    // The houses are counted before anything is written, as the progress bar advances by one per
    // house. The workbook is saved only after MontaBook has finished it.
    excel::writeOrSay(MD, [this, &exporta] {
        ContaHouses();
        exporta.countRows(QtdeHouses, 0);
        excel::Workbook book;
        MontaBook(book);
        ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
    });
}

void TF_TruckBook::MontaBook(excel::Workbook& book)
{
    excel::Sheet& s = book.activeSheet();
    TF_Constantes& k = session().constantes();

    // The company header.
    const TF_Endereco endereco;
    // Must come before the reads below: the picture is taken from `endereco` and the header texts
    // from the session's address fields after this call.
    MontaCabecalho(endereco, QString());
    const EnderecoVars& cab = session().endereco;
    if (!endereco.ImageGeral.isNull())
        s.insertPicture(2, B, endereco.ImageGeral);
    s.cell(1, D).setValue(cab.CabRazao);
    s.cell(2, A).setRowHeight(6);
    s.cell(3, D).setValue(cab.CabEndereco).setRowHeight(9.75);
    s.cell(4, D).setValue(cab.CabFones).setRowHeight(9.75);
    s.cell(5, D).setValue(cab.CabDocumento).setRowHeight(9.75);
    s.cell(1, D).setBold().setFontSize(14);
    s.range(3, D, 5, D).setFontSize(8);
    s.range(1, D, 1, L).setBorder(excel::EdgeBottom, excel::Continuous);
    s.cell(6, A).setRowHeight(6);

    // The city and date, the master, the captions.
    PegaDataServidor();
    s.cell(9, B).setValue(text::capitals(text::placeAndDate(k.ECidade, text::longDate(k.HojeServidor, PegaIdioma()))));
    s.cell(9, J).setValue(windowTitle());
    for (int c : {K, L, M})
        s.cell(11, c).setValue(Tr(u"Valor"_s)).setHorizontalAlignment(excel::AlignCenter);
    const QString titulos[] = {u"#"_s,       Tr(u"Cliente"_s), k.EdLoc_CNPJ, k.EdLoc_LI,   Tr(u"Volume"_s),
                               u"GW"_s,      u"NW"_s,          u"m3"_s,      Tr(u"Fatura"_s), Tr(u"Frete"_s),
                               u"FOB"_s,     u"CIF"_s,         Tr(u"Mercadoria"_s), u"NCM"_s};
    // Starts one column early because the loop steps to the next cell before writing: the fourteen
    // captions land on B to O, matching the columns the body fills.
    excel::Range celula = s.cell(12, A);
    for (const QString& t : titulos) {
        celula = celula.next();
        celula.setValue(t);
    }
    excel::Range captions = s.range(11, B, 12, O);
    captions.setFontColorBgr(kAzul).setBold().setFillColorBgr(kAmarelo);
    desenhaBordas(captions);

    // The destinations.
    const BookMaster master = LeBookMaster(CodigoMaster());
    const int fim = EscreveDestinosBook(s, master, [this] {
        // Stops at the bar's maximum, since the body's houses come from a different selection than
        // the counted list.
        if (ProgressBar1->value() < ProgressBar1->maximum())
            ProgressBar1->setValue(ProgressBar1->value() + 1);
    });

    // The finish.
    s.range(10, F, fim, F).setHorizontalAlignment(excel::AlignCenter);
    s.range(10, G, 12, O).setHorizontalAlignment(excel::AlignCenter);
    s.range(13, G, fim, I).setHorizontalAlignment(excel::AlignRight);
    // Fitting starts at row 9 so that the long company header does not widen the columns. It must
    // run before the fixed and minimum widths below, which it would otherwise overwrite.
    s.range(9, A, fim + 1, Z).autoFitColumns();
    s.setColumnWidth(A, 1);
    s.setColumnWidth(B, 1.6);
    if (s.columnWidth(C) < 25)
        s.setColumnWidth(C, 25);
    for (int c : {F, G, H})
        if (s.columnWidth(c) < 9)
            s.setColumnWidth(c, 9);
    // Company name and signature are written after the fitting, so their length has no effect on
    // the widths. With the body ending at 20 they stand on rows 22 and 24.
    s.cell(fim + 2, B).setValue(endereco.EditRazao);
    s.cell(fim + 4, B).setValue(k.EAssinatura);
    s.setShowGridlines(false);
}

// ---------------------------------------------------------------- opener

bool AbreBookMaster(QWidget& owner)
{
    // True means the screen was shown, not that a sheet was exported.
    if (!MasterNavegandoComChave())
        return false;
    TF_TruckBook f(&owner);
    ui::showModal(f);
    return true;
}

QToolButton* BotaoBookMaster(QWidget& editor, QWidget* pai)
{
    QToolButton* b = ui::textButton(pai, "SB_ExcelBook", u"Book"_s, u"Book"_s);
    // The editor is the connection's context object, so Qt drops the connection when the editor is
    // destroyed and the captured reference is not used after that, whoever owns the button.
    QObject::connect(b, &QToolButton::clicked, &editor, ui::guard([&editor] { AbreBookMaster(editor); }));
    return b;
}
