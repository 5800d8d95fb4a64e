/*
 * Edits the goods lines of the current process, the NCM codes of the selected line, and shows the
 * totals of all lines. The lines are loaded by the process key and the codes by the line key, and
 * a data change on the lines reloads the codes. Line changes go through the navigator: its hook
 * before the action checks, stamps and records history, and its hook after it writes the sums to
 * the process row and refreshes the display. NCM codes are written at once in their own
 * transactions, while no line is open. FormShow opens the queries and the destructor closes them.
 */
#include "trucking/U_TruckMercadoria.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Serv.h"
#include "history/History.h"
#include "lookups/U_ChamaMercPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/text/Format.h"
#include "platform/text/Lines.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

using namespace Qt::StringLiterals;
using cadastro::textoMsg;
using ui::DBNavigator;
using ui::named;

namespace {

db::Query& linhasMerc()
{
    return session().truck().qyItens;
}

db::Query& ncmsMerc()
{
    return session().truck().qyNCM;
}

db::Query& processoMerc()
{
    return session().serv().qyServ;
}

// Callers take a result below 1 to mean that there is no usable row.
int inteiroMerc(db::Query& q, const QString& campo)
{
    return db::currentValue(q, campo).toInt();
}

// The columns the screen edits, with their display formats.
struct CampoMerc {
    // A pointer to the member that will hold the widget, so one loop can create the edits and
    // still fill the named fields of the class.
    ui::DBEdit* TF_TruckMercadoria::*controle;
    const char* nome;
    const char* campo;
    // Empty for a field shown without a display format.
    const char* formato;
    // The most characters that can be typed; 0 sets no limit here.
    int tamanho;
};

// A row here creates and binds an edit but does not place it: a new field also needs a cell in the
// constructor's layout.
const CampoMerc kCamposMerc[] = {
    {&TF_TruckMercadoria::DBE_Item, "DBE_Item", "Itt_Item", "", 3},
    {&TF_TruckMercadoria::DBE_Volume, "DBE_Volume", "Itt_Volume", "###,###,##0", 0},
    {&TF_TruckMercadoria::DBE_PesoBruto, "DBE_PesoBruto", "Itt_PesoBruto", "###,###,##0.000", 0},
    {&TF_TruckMercadoria::DBE_PesoLiquido, "DBE_PesoLiquido", "Itt_PesoLiquido", "###,###,##0.000", 0},
    {&TF_TruckMercadoria::DBE_Cubagem, "DBE_Cubagem", "Itt_Cubagem", "###,###,##0.000", 0},
    {&TF_TruckMercadoria::DBE_Comprimento, "DBE_Comprimento", "Itt_Comprimento", "###,###,##0.00", 0},
    {&TF_TruckMercadoria::DBE_Largura, "DBE_Largura", "Itt_Largura", "###,###,##0.00", 0},
    {&TF_TruckMercadoria::DBE_Altura, "DBE_Altura", "Itt_Altura", "###,###,##0.00", 0},
    {&TF_TruckMercadoria::DBE_EmbalCod, "DBE_EmbalCod", "Itt_EmbalCod", "", 0},
    {&TF_TruckMercadoria::DBE_EmbalNome, "DBE_EmbalNome", "Itt_EmbalNome", "", 0},
    {&TF_TruckMercadoria::DBE_Especie, "DBE_Especie", "Itt_Especie", "", 0},
    {&TF_TruckMercadoria::DBE_MarcasNr, "DBE_MarcasNr", "Itt_MarcasNr", "", 0},
    {&TF_TruckMercadoria::DBE_Fatura, "DBE_Fatura", "Itt_Fatura", "", 0},
    {&TF_TruckMercadoria::DBE_NrDI, "DBE_NrDI", "Itt_NrDI", "", 0},
    {&TF_TruckMercadoria::DBE_DataDI, "DBE_DataDI", "Itt_DataDI", "dd/MM/yyyy", 0},
    {&TF_TruckMercadoria::DBE_ValorFOB, "DBE_ValorFOB", "Itt_ValorFOB", "###,###,##0.00", 0},
    {&TF_TruckMercadoria::DBE_ValorCIF, "DBE_ValorCIF", "Itt_ValorCIF", "###,###,##0.00", 0},
    {&TF_TruckMercadoria::DBE_IMO, "DBE_IMO", "Itt_IMO", "", 6},
    {&TF_TruckMercadoria::DBE_ONU, "DBE_ONU", "Itt_ONU", "", 4},
};

// Passed through Anda as an int, because this type is local to this source and the class
// declaration cannot name it.
enum class MovMerc { Primeiro, Anterior, Proximo, Ultimo };

ui::GridColumn colunaMerc(const QString& campo, const QString& titulo, int largura)
{
    ui::GridColumn c;
    c.field = campo;
    c.title = titulo;
    c.width = largura;
    return c;
}

// One currency column of the totals: the first line with a value fixes the
// currency, a line in another one makes the sum meaningless.
struct SomaMoedaMerc {
    bool fixada = false;
    bool misturada = false;
    int moeda = 0;
    // Stops being meaningful once misturada is set, so readers must test the flags before using
    // it.
    double soma = 0;

    // False when the line is in another currency than the one fixed.
    bool conta(double valor, int moedaLinha)
    {
        // Zeros are skipped before the currency is looked at, so they neither fix nor break it.
        // With 100 in currency 1, 0 in currency 2 and 50 in currency 1 the sum is 150. A further
        // 30 in currency 2 returns false, sets misturada and leaves the sum at 150.
        if (valor == 0)
            return true;
        if (!fixada) {
            fixada = true;
            moeda = moedaLinha;
        } else if (moedaLinha != moeda) {
            misturada = true;
            return false;
        }
        soma += valor;
        return true;
    }
};

// Searches the loaded currencies by position, so the current row of the list shared with the two
// combos does not move. A closed list or a code that is not in it gives an empty text.
QString siglaMoedaMerc(int codigo)
{
    db::Query& m = session().cad1().qyMoeda;
    if (!m.active())
        return {};
    // The loop below sees only rows already fetched, so the rest must be brought in first or a
    // currency near the end would not be found.
    m.fetchAll();
    const int cod = m.fieldIndex(u"Mo_Codigo"_s);
    const int sigla = m.fieldIndex(u"Mo_Sigla"_s);
    for (int r = 0; r < m.fetchedCount(); ++r)
        if (m.valueAt(r, cod).toInt() == codigo)
            return m.valueAt(r, sigla).toString();
    return {};
}

} // namespace

// qyTotal is the screen's own query on the session's connection: MostraTotais can walk through the
// lines without moving the one being shown. The constructor only builds and connects; the rows are
// loaded in FormShow.
TF_TruckMercadoria::TF_TruckMercadoria(QWidget* owner)
    : ui::Form(owner), qyTotal(&session().connection())
{
    setObjectName(u"F_TruckMercadoria"_s);
    setWindowTitle(u"House B/L - Cadastro de Mercadoria"_s);
    TDM_Truck& truck = session().truck();
    db::DataSource* fonte = &truck.DS_Itens;

    // The panel takes the focus before every action, so that the text being
    // typed reaches the row first.
    Panel1 = registro::painelLista(this, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo, DBNavigator1,
                                   SB_Calendario, SB_Change, BB_Fechar);

    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({colunaMerc(u"Itt_Item"_s, u"Item"_s, 60)});
    DBGrid1->setDataSource(fonte);
    DBGrid1->setMaximumWidth(110);

    auto* linha = named(new QWidget(this), "Conteudo");
    for (const CampoMerc& c : kCamposMerc) {
        auto* e = named(new ui::DBEdit(linha), c.nome);
        e->setDataSource(fonte);
        e->setDataField(QLatin1String(c.campo));
        if (*c.formato)
            e->setDisplayFormat(QLatin1String(c.formato));
        if (c.tamanho > 0)
            e->setMaxLength(c.tamanho);
        // The statements after the loop use these members by name, so the table has to be worked
        // through before them.
        this->*c.controle = e;
    }
    DBE_Item->setCharCase(ui::DBEdit::Upper);
    // The packaging code and name are not typed; SB_EmbalagemClick fills them as a pair.
    DBE_EmbalCod->setReadOnly(true);
    DBE_EmbalNome->setReadOnly(true);
    // The row stores Mo_Codigo while the combo shows Mo_Sigla. The list stays empty until FormShow
    // opens the active currencies.
    auto moeda = [&](const char* nome) {
        auto* m = named(new ui::DBLookupCombo(linha), nome);
        m->setDataSource(fonte);
        m->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
        return m;
    };
    DBL_MoedaFOB = moeda("DBL_MoedaFOB");
    DBL_MoedaFOB->setDataField(u"Itt_MoedaFOB"_s);
    DBL_MoedaCIF = moeda("DBL_MoedaCIF");
    DBL_MoedaCIF->setDataField(u"Itt_MoedaCIF"_s);
    SB_Embalagem = ui::textButton(linha, "SB_Embalagem", u"Embalagem"_s, u"Embalagem"_s);
    DBM_Descricao = named(new ui::DBMemo(linha), "DBM_Descricao");
    DBM_Descricao->setDataSource(fonte);
    DBM_Descricao->setDataField(u"Itt_Descricao"_s);

    GB_Dimensao = named(new QGroupBox(u"Dimensão"_s, linha), "GB_Dimensao");
    auto* dimensao = new QGridLayout(GB_Dimensao);
    const std::pair<const char*, ui::DBEdit*> medidas[] = {
        {"Comprimento", DBE_Comprimento}, {"Largura", DBE_Largura}, {"Altura", DBE_Altura}};
    for (int i = 0; i < 3; ++i) {
        dimensao->addWidget(new QLabel(QString::fromUtf8(medidas[i].first), GB_Dimensao), 0, i);
        dimensao->addWidget(medidas[i].second, 1, i);
    }

    auto rotulo = [linha](const char* t) { return new QLabel(QString::fromUtf8(t), linha); };
    // Puts several widgets into one grid cell. The zero margins keep them in line with the single
    // edits of the other rows.
    auto caixa = [linha](const std::vector<QWidget*>& ws) {
        auto* c = new QWidget(linha);
        auto* l = new QHBoxLayout(c);
        l->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : ws)
            l->addWidget(w);
        return c;
    };
    // Label and field pairs, two to a row; a row's last cell takes the rest.
    const std::vector<std::vector<QWidget*>> linhas = {
        {rotulo("Item"), DBE_Item, rotulo("Volume"), DBE_Volume},
        {rotulo("Peso Bruto (Kgs)"), DBE_PesoBruto, rotulo("Peso Líquido (Kgs)"), DBE_PesoLiquido},
        {rotulo("Cubagem (M3)"), DBE_Cubagem},
        {GB_Dimensao},
        {SB_Embalagem, DBE_EmbalCod, DBE_EmbalNome},
        {rotulo("Espécie"), DBE_Especie, rotulo("Marcas e Números"), DBE_MarcasNr},
        {rotulo("Nota Fiscal"), DBE_Fatura, rotulo("D.I."), caixa({DBE_NrDI, rotulo("Data"), DBE_DataDI})},
        {rotulo("Valor FOB"), DBE_ValorFOB, rotulo("Moeda"), DBL_MoedaFOB},
        {rotulo("Valor CIF"), DBE_ValorCIF, rotulo("Moeda"), DBL_MoedaCIF},
        {rotulo("Carga Perigosa:"), caixa({rotulo("IMO"), DBE_IMO, rotulo("ONU"), DBE_ONU})},
    };
    auto* grade = new QGridLayout(linha);
    int r = 0;
    for (const auto& celulas : linhas) {
        int c = 0;
        for (QWidget* w : celulas) {
            // The last cell spans what is left of four columns: the cubage edit at c = 1 takes 3,
            // the dimensions group at c = 0 takes all 4, and the packaging name at c = 2 takes 2.
            const bool ultima = c == int(celulas.size()) - 1;
            grade->addWidget(w, r, c, 1, ultima ? 4 - c : 1);
            ++c;
        }
        ++r;
    }
    // The fields of both pairs of a row share the width.
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    // After the loop r is the first free row, so the description stays below the fields however
    // many rows the table gets.
    grade->addWidget(rotulo("Descrição"), r, 0);
    grade->addWidget(DBM_Descricao, r + 1, 0, 1, 4);

    // Filled by GrupoAlteracao in the order of the columns passed to it: user, date, time.
    ui::DBEdit* carimbo[3];
    GroupBox1 = cadastro::GrupoAlteracao(this, fonte, {u"Itt_Usuario"_s, u"Itt_UsuData"_s, u"Itt_UsuHora"_s},
                                         u"dd/MM/yyyy"_s, u"HH:mm:ss"_s, carimbo);
    DBE_Usuario = carimbo[0];
    DBE_Data = carimbo[1];
    DBE_Hora = carimbo[2];

    GB_NCM = named(new QGroupBox(u"NCM"_s, this), "GB_NCM");
    DBGrid2 = named(new ui::DBGrid(GB_NCM), "DBGrid2");
    DBGrid2->setColumns({colunaMerc(u"Nct_NCM"_s, u"NCM"_s, 100)});
    DBGrid2->setDataSource(&truck.DS_NCM);
    SB_PegaNCM = ui::textButton(GB_NCM, "SB_PegaNCM", u"Incluir NCM"_s, u"Incluir NCM"_s);
    SB_CancNCM = ui::textButton(GB_NCM, "SB_CancNCM", u"Deletar"_s, u"Deletar"_s);
    L_Tot = named(new QLabel(u"0"_s, GB_NCM), "L_Tot");
    auto* ncm = new QVBoxLayout(GB_NCM);
    ncm->addWidget(DBGrid2, 1);
    auto* botoesNcm = new QHBoxLayout;
    botoesNcm->addWidget(SB_PegaNCM);
    botoesNcm->addWidget(SB_CancNCM);
    botoesNcm->addStretch();
    botoesNcm->addWidget(L_Tot);
    ncm->addLayout(botoesNcm);

    auto* totais = named(new QGroupBox(u"Total"_s, this), "GB_Total");
    auto* gradeTotais = new QGridLayout(totais);
    auto painelTotal = [totais](const char* nome) {
        auto* p = named(new QLabel(totais), nome);
        p->setFrameShape(QFrame::StyledPanel);
        p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return p;
    };
    // These labels are not bound to a query. Their texts come from MostraTotais, which has to be
    // called after each stored change.
    pItem = painelTotal("pItem");
    pVol = painelTotal("pVol");
    pBruto = painelTotal("pBruto");
    pLiqui = painelTotal("pLiqui");
    pCuba = painelTotal("pCuba");
    pFob = painelTotal("pFob");
    pFobMd = painelTotal("pFobMd");
    pCif = painelTotal("pCif");
    pCifMd = painelTotal("pCifMd");
    pNF = painelTotal("pNF");
    // Holds a list of invoice numbers and not an amount, so it reads from the left, unlike the
    // other panels.
    pNF->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Each sum shows the largest amount of its mask whole.
    for (const auto& [p, maior] : {std::pair{pBruto, u"999.999.999,999 "_s}, std::pair{pLiqui, u"999.999.999,999 "_s},
                                   std::pair{pCuba, u"999.999.999,999 "_s}, std::pair{pFob, u"999.999.999,99 "_s},
                                   std::pair{pCif, u"999.999.999,99 "_s}}) {
        // The width is that of the longest text, plus one letter as slack, plus the frame on both
        // sides. A minimum and not a fixed size, so the layout may still widen it.
        const QFontMetrics fm = p->fontMetrics();
        p->setMinimumWidth(fm.horizontalAdvance(maior) + fm.horizontalAdvance(u'x') + 2 * p->frameWidth());
    }
    for (QLabel* p : {pFobMd, pCifMd})
        p->setMinimumWidth(p->fontMetrics().horizontalAdvance(u"US$ "_s) + p->fontMetrics().horizontalAdvance(u'x')
                           + 2 * p->frameWidth());
    const std::pair<const char*, QLabel*> rotulosTotais[] = {
        {"Item", pItem},          {"Volume", pVol},          {"Peso Bruto (Kgs)", pBruto},
        {"Peso Líquido (Kgs)", pLiqui}, {"Cubagem (M3)", pCuba}, {"Valor FOB", pFob},
        {"Valor CIF", pCif},      {"Nota Fiscal", pNF}};
    int t = 0;
    // FOB and CIF have a second label for the currency, in column 2 of their own row.
    for (const auto& [texto, p] : rotulosTotais) {
        gradeTotais->addWidget(new QLabel(QString::fromUtf8(texto), totais), t, 0);
        gradeTotais->addWidget(p, t, 1);
        if (p == pFob)
            gradeTotais->addWidget(pFobMd, t, 2);
        if (p == pCif)
            gradeTotais->addWidget(pCifMd, t, 2);
        ++t;
    }
    M_Aviso = named(new QPlainTextEdit(totais), "M_Aviso");
    M_Aviso->setReadOnly(true);
    M_Aviso->setMaximumHeight(60);
    gradeTotais->addWidget(M_Aviso, t, 0, 1, 3);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);

    auto* direita = new QVBoxLayout;
    direita->addWidget(GB_NCM, 1);
    direita->addWidget(totais);
    auto* meio = new QHBoxLayout;
    meio->addWidget(DBGrid1);
    meio->addWidget(linha, 1);
    meio->addLayout(direita);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(meio, 1);
    box->addWidget(GroupBox1);
    box->addWidget(StatusBar1);
    resize(960, 600);

    DBNavigator1->setDataSource(fonte);
    // This hook runs before the navigator acts and can stop the action by throwing, as Recusa
    // does. The one set below it runs after the action.
    DBNavigator1->BeforeAction = [this](DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](DBNavigator::Button b) { DBNavigator1Click(b); };
    // The NCM list follows the current line and every change of it.
    connect(fonte, &db::DataSource::dataChanged, this, ui::guard([this] {
                // With the line query closed there is no current line whose codes could be loaded.
                if (linhasMerc().active())
                    AbreNCMItem();
            }));
    // Keeps the mode text and the locked line list in step with the state, whichever code changed
    // it.
    connect(fonte, &db::DataSource::stateChanged, this, ui::guard([this] { MostraModo(); }));
    connect(SB_Primeiro, &QToolButton::clicked, this, ui::guard([this] { SB_PrimeiroClick(); }));
    connect(SB_Anterior, &QToolButton::clicked, this, ui::guard([this] { SB_AnteriorClick(); }));
    connect(SB_Proximo, &QToolButton::clicked, this, ui::guard([this] { SB_ProximoClick(); }));
    connect(SB_Ultimo, &QToolButton::clicked, this, ui::guard([this] { SB_UltimoClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    connect(SB_Change, &QToolButton::clicked, this, ui::guard([this] { SB_ChangeClick(); }));
    connect(SB_Embalagem, &QToolButton::clicked, this, ui::guard([this] { SB_EmbalagemClick(); }));
    connect(SB_PegaNCM, &QToolButton::clicked, this, ui::guard([this] { SB_PegaNCMClick(); }));
    connect(SB_CancNCM, &QToolButton::clicked, this, ui::guard([this] { SB_CancNCMClick(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, ui::guard([this] { BB_FecharClick(); }));
    listKeys({DBGrid1, DBGrid2});
    registerTexts();
}

// The closing is guarded because an exception leaving a destructor would end the program. The
// three queries belong to the session and outlive the screen.
TF_TruckMercadoria::~TF_TruckMercadoria()
{
    // A line still being inserted or edited is dropped with its query.
    ui::runGuarded([] {
        linhasMerc().close();
        ncmsMerc().close();
        session().cad1().qyMoeda.close();
    });
}

// Hiding also acts as the lock: the navigator's hook and the handlers of these four buttons test
// isHidden() and stop. A new control that changes data needs both the hiding here and that test.
void TF_TruckMercadoria::SomenteLeitura()
{
    for (QWidget* w : std::initializer_list<QWidget*>{DBNavigator1, SB_Change, SB_PegaNCM, SB_CancNCM, SB_Embalagem})
        w->hide();
}

// The order matters: MostraTotais looks up currency symbols, so the currencies are opened before
// it, and AbreNCMItem needs a current line, so the lines are opened before that. The process row
// must already be loaded, as its key selects the lines.
void TF_TruckMercadoria::FormShow()
{
    MostraModo();
    SB_PegaNCM->setText(Tr(u"Incluir"_s) + u" NCM"_s);
    GB_Dimensao->setTitle(Tr(u"Dimensão"_s) + u" (M)"_s);
    session().cad1().AbreMoedasAtivas();
    db::Query& q = linhasMerc();
    q.close();
    q.SQL = QStringList{u"SELECT * from S_TruckItens"_s, u"where Itt_CodHouse = :pp1"_s, u"Order by Itt_Item"_s};
    q.paramByName(u"pp1"_s).setAsInteger(inteiroMerc(processoMerc(), u"Sv_Codigo"_s));
    q.open();
    AbreNCMItem();
    MostraTotais();
    Panel1->setFocus();
}

void TF_TruckMercadoria::MostraModo()
{
    StatusPanel[1]->setText(session().truck().ModoItens);
    // Moving to another line while one is open would save it past the checks.
    DBGrid1->setEnabled(Navegando());
}

// Only Edit and Insert count as not browsing, so a closed query answers true. Callers that need a
// row must test its key as well.
bool TF_TruckMercadoria::Navegando()
{
    return linhasMerc().state() != db::DsState::Edit && linhasMerc().state() != db::DsState::Insert;
}

// Opens the picker for the given kind, "merc" or "emb" in this screen; the kind also decides which
// columns hold the code and the name. The two outputs are set in the callback, so callers use them
// only when the result is true.
bool TF_TruckMercadoria::EscolheMerc(const QString& tipo, QString& codigo, QString& nome)
{
    return ChamaMercPre(this, tipo, [&](db::Query& c) {
        codigo = c.fieldByName(ColunaCodigoMerc(tipo)).asString();
        nome = c.fieldByName(ColunaNomeMerc(tipo)).asString();
    });
}

// True means that a line is open, the user has been told, and the caller must stop.
bool TF_TruckMercadoria::AvisaEditando()
{
    if (Navegando())
        return false;
    Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
    return true;
}

// Decides which record the history belongs to. The value is trimmed before the comparison, which
// is case-sensitive: "serv " matches and "SERV" does not.
bool TF_TruckMercadoria::ServicoOuDespacho()
{
    const QString tipo = db::currentText(processoMerc(), u"Sv_TipoParam"_s).trimmed();
    return tipo == QLatin1String("serv") || tipo == QLatin1String("desp");
}

// Processes of type "serv" or "desp" keep the history under their own key, the others under the
// key of the current master. The writers and SB_ChangeClick all use this key; with a different one
// on either side the changes would be stored but not listed.
QString TF_TruckMercadoria::CodigoHistorico()
{
    if (ServicoOuDespacho())
        return QString::number(inteiroMerc(processoMerc(), u"Sv_Codigo"_s));
    return QString::number(inteiroMerc(session().truck().qyMaster, u"Mat_Codigo"_s));
}

// Must branch exactly as CodigoHistorico does, or the history window would name one record and
// list the changes of another.
QString TF_TruckMercadoria::ReferenciaHistorico()
{
    if (ServicoOuDespacho())
        return db::currentText(processoMerc(), u"Sv_Referencia"_s);
    return db::currentText(session().truck().qyMaster, u"Mat_RefMaster"_s);
}

void TF_TruckMercadoria::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

// Does not return: the exception stops the navigator before it acts. The checks that call it rely
// on this and have no return of their own.
void TF_TruckMercadoria::Recusa(const QString& texto)
{
    Informa(texto);
    Panel1->setFocus();
    throw db::SilentAbort();
}

void TF_TruckMercadoria::DBNavigator1BeforeAction(DBNavigator::Button button)
{
    // Has to stay first, since the checks for a post read field values that the edit in focus may
    // not have handed over yet.
    Panel1->setFocus();
    // Hidden, the navigator is no way to change anything (read-only view).
    if (DBNavigator1->isHidden())
        throw db::SilentAbort();
    db::Query& q = linhasMerc();
    const QString necessario = Tr(u"Necessário"_s) + u" "_s;
    switch (button) {
    case DBNavigator::nbInsert:
        // A new line while one is open would save the open one unchecked.
        if (!Navegando())
            Recusa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        break;
    case DBNavigator::nbEdit:
        // A line that belongs to a house has this column above 0, so 0 means that there is nothing
        // to edit.
        if (inteiroMerc(q, u"Itt_CodHouse"_s) <= 0)
            Recusa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        break;
    case DBNavigator::nbPost: {
        // Without an open line there is nothing to store, and the action ends without a message.
        if (Navegando())
            throw db::SilentAbort();
        // Both amounts are read once and used by the rules that follow. Clearing the currencies
        // comes first, so a line with FOB 0 and a leftover currency is stored without it.
        const double fob = q.fieldByName(u"Itt_ValorFOB"_s).asFloat();
        const double cif = q.fieldByName(u"Itt_ValorCIF"_s).asFloat();
        // A value of 0 has no currency.
        if (fob == 0)
            q.fieldByName(u"Itt_MoedaFOB"_s).clear();
        if (cif == 0)
            q.fieldByName(u"Itt_MoedaCIF"_s).clear();
        // A number made of spaces alone counts as missing.
        if (q.fieldByName(u"Itt_Item"_s).asString().trimmed().isEmpty())
            Recusa(necessario + Tr(u"Item"_s));
        if (fob > 0 && q.fieldByName(u"Itt_MoedaFOB"_s).asInteger() == 0)
            Recusa(necessario + Tr(u"Moeda"_s) + u" FOB"_s);
        if (cif > 0 && q.fieldByName(u"Itt_MoedaCIF"_s).asInteger() == 0)
            Recusa(necessario + Tr(u"Moeda"_s) + u" CIF"_s);
        // Applies when both amounts are above 0, and compares the symbols shown in the combos. A
        // line with an FOB value alone passes with its one currency.
        if (fob > 0 && cif > 0 && DBL_MoedaFOB->currentText() != DBL_MoedaCIF->currentText())
            Recusa(Tr(u"Moedas diferentes."_s) + u" CIF/FOB"_s);
        // Stamped after the last check, so a refused line keeps its earlier user, date and time.
        CarimbaRegistro(q, u"Itt"_s);
        // The history compares the stored line with the one about to be
        // written; the navigator runs this and the post as one unit, so a
        // post that fails leaves no history behind.
        if (q.state() == db::DsState::Edit) {
            // For an edited line only, since an inserted one has no stored version to be compared
            // with.
            const QString codigo = CodigoHistorico();
            history::GravaAlteracaoMaster(*this, codigo, u"U_TruckMercadoria"_s);
            // The description is a text of several lines, so a change to it is recorded
            // separately, with the new text split into lines. An untouched description adds no
            // entry.
            const db::Field descricao = q.fieldByName(u"Itt_Descricao"_s);
            if (descricao.asString() != descricao.oldValue().toString())
                history::GravaAlteracaoMaster(*this, codigo, u"U_TruckMercadoria_Memo"_s,
                                              text::memoLines(descricao.asString()));
        }
        break;
    }
    // Neither action is checked here. After a delete, DBNavigator1Click brings the process totals
    // up to date.
    case DBNavigator::nbDelete:
    case DBNavigator::nbCancel:
        break;
    }
}

// Follows each completed action of the navigator. An insert gets the process key at once, which
// ties the new line to its house before the user types. A post or delete also rewrites the house's
// sums, while insert, edit and cancel just refresh the display.
void TF_TruckMercadoria::DBNavigator1Click(DBNavigator::Button button)
{
    MostraModo();
    if (button == DBNavigator::nbInsert)
        linhasMerc().fieldByName(u"Itt_CodHouse"_s).setAsInteger(inteiroMerc(processoMerc(), u"Sv_Codigo"_s));
    if (button == DBNavigator::nbPost || button == DBNavigator::nbDelete)
        GravaTotaisHouse();
    AbreNCMItem();
    MostraTotais();
}

// Copies the sums of the lines to the process row. Two lines with volumes 3 and 5 set Sv_NrVol to
// 8.
void TF_TruckMercadoria::GravaTotaisHouse()
{
    db::Query& q = linhasMerc();
    // Summed from the lines as held, so the current line moves only once.
    q.fetchAll();
    // Paired by position with the target columns below: net weight is index 1 and gross weight
    // index 2 in both lists, and the gross weight goes to Sv_Peso. Reordering one list alone would
    // swap the sums.
    const QString campos[4] = {u"Itt_Volume"_s, u"Itt_PesoLiquido"_s, u"Itt_PesoBruto"_s, u"Itt_Cubagem"_s};
    double somas[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const int f = q.fieldIndex(campos[i]);
        for (int r = 0; r < q.fetchedCount(); ++r)
            somas[i] += q.valueAt(r, f).toDouble();
    }
    // The list therefore stands on its first line after a save or a delete, and not on the line
    // just handled.
    if (!q.isEmpty())
        q.first();

    // Inside the navigator's unit: a refused process row takes the line's
    // change back with it.
    db::Query& s = processoMerc();
    const QString destinos[4] = {u"Sv_NrVol"_s, u"Sv_PesoLiquido"_s, u"Sv_Peso"_s, u"Sv_Cubagem"_s};
    // Relies on the process row being free of another edit, which AbreMercadoriasHouse checks
    // before showing the screen.
    s.edit();
    for (int i = 0; i < 4; ++i) {
        // A sum of 0 empties the column instead of storing a zero, which is also what happens when
        // the last line is deleted.
        if (somas[i] == 0)
            s.fieldByName(destinos[i]).clear();
        else
            s.fieldByName(destinos[i]).setAsFloat(somas[i]);
    }
    s.post();
}

// Reads the lines again from the database, so values typed into an open line do not count until
// they are posted. It works on its own query and leaves the list and the current line alone.
void TF_TruckMercadoria::MostraTotais()
{
    qyTotal.close();
    // In the order the lines were made, so the first currency is the oldest line's.
    qyTotal.SQL = QStringList{u"SELECT * from S_TruckItens"_s, u"where Itt_CodHouse = :pp1"_s,
                              u"Order by Itt_Codigo"_s};
    qyTotal.paramByName(u"pp1"_s).setAsInteger(inteiroMerc(processoMerc(), u"Sv_Codigo"_s));
    qyTotal.open();
    M_Aviso->clear();
    int itensTotal = 0;
    double bruto = 0, liquido = 0, cubagem = 0, volume = 0;
    // Kept apart, so a mixture of currencies in the CIF values does not blank the FOB total.
    SomaMoedaMerc fob, cif;
    QString notas;
    const QString diferente = Tr(u"Moeda"_s) + u" "_s + Tr(u"Diferente"_s);
    for (; !qyTotal.eof(); qyTotal.next()) {
        ++itensTotal;
        bruto += qyTotal.fieldByName(u"Itt_PesoBruto"_s).asFloat();
        liquido += qyTotal.fieldByName(u"Itt_PesoLiquido"_s).asFloat();
        cubagem += qyTotal.fieldByName(u"Itt_Cubagem"_s).asFloat();
        volume += qyTotal.fieldByName(u"Itt_Volume"_s).asFloat();
        // One warning per line that differs: two such lines put the same text in the box twice.
        if (!fob.conta(qyTotal.fieldByName(u"Itt_ValorFOB"_s).asFloat(),
                       qyTotal.fieldByName(u"Itt_MoedaFOB"_s).asInteger()))
            M_Aviso->appendPlainText(diferente + u" FOB"_s);
        if (!cif.conta(qyTotal.fieldByName(u"Itt_ValorCIF"_s).asFloat(),
                       qyTotal.fieldByName(u"Itt_MoedaCIF"_s).asInteger()))
            M_Aviso->appendPlainText(diferente + u" CIF"_s);
        // Each number is followed by a slash, so invoices 10 and 12 give "10/12/". Repeated
        // numbers are kept, and blank ones are left out.
        const QString nota = qyTotal.fieldByName(u"Itt_Fatura"_s).asString();
        if (!nota.trimmed().isEmpty())
            notas += nota + u"/"_s;
    }
    qyTotal.close();

    const QString peso = u"###,###,##0.000 "_s;
    const QString inteiro = u"###,###,##0"_s;
    pBruto->setText(text::formatFloat(peso, bruto));
    pLiqui->setText(text::formatFloat(peso, liquido));
    pCuba->setText(text::formatFloat(peso, cubagem));
    pVol->setText(text::formatFloat(inteiro, volume));
    pItem->setText(text::formatFloat(inteiro, itensTotal));
    const std::pair<const SomaMoedaMerc*, std::pair<QLabel*, QLabel*>> valores[] = {{&fob, {pFob, pFobMd}},
                                                                               {&cif, {pCif, pCifMd}}};
    for (const auto& [soma, paineis] : valores) {
        // Both labels are emptied first, so mixed currencies, or no value at all, leave blanks
        // instead of the previous sum.
        paineis.first->clear();
        paineis.second->clear();
        if (soma->fixada && !soma->misturada) {
            paineis.first->setText(text::formatFloat(u"###,###,##0.00 "_s, soma->soma));
            paineis.second->setText(siglaMoedaMerc(soma->moeda));
        }
    }
    pNF->setText(notas);
    // The list can be longer than the panel, and the tooltip repeats it in full.
    pNF->setToolTip(notas);
}

// Loads the codes of the current line. It is called after moves, after navigator actions and on
// data changes, so it has to cope with having no line: the key is then 0 and the list comes out
// empty.
void TF_TruckMercadoria::AbreNCMItem()
{
    db::Query& n = ncmsMerc();
    n.close();
    n.SQL = QStringList{u"SELECT * from S_TruckNCM"_s, u"where Nct_CodItem = :pp1"_s, u"Order by Nct_NCM"_s};
    n.paramByName(u"pp1"_s).setAsInteger(inteiroMerc(linhasMerc(), u"Itt_Codigo"_s));
    n.open();
    ContaNCM();
}

// Called again after a code is added or removed, because those paths do not reopen the list. A
// closed query shows 0.
void TF_TruckMercadoria::ContaNCM()
{
    db::Query& n = ncmsMerc();
    L_Tot->setText(QString::number(n.active() ? n.recordCount() : 0));
}

// Writes three lines of text: the action, the code and the name. For a removal the third is empty,
// as the list of codes does not carry the name. Callers run it inside their transaction.
void TF_TruckMercadoria::GravaAlteracaoNCM(bool incluir, const QString& ncm, const QString& nome)
{
    const QStringList linhas{Tr(incluir ? u"Incluir"_s : u"Apagar"_s) + u" NCM"_s + u":"_s, ncm,
                             incluir ? nome : QString()};
    history::GravaAlteracaoMaster(*this, CodigoHistorico(), u"U_TruckMercadoria_Memo"_s, linhas);
}

// Adds a code to the current line. The line must be saved and not in edit, because the code is
// stored at once under the line's key, which a new line does not have yet.
void TF_TruckMercadoria::SB_PegaNCMClick()
{
    if (SB_PegaNCM->isHidden() || AvisaEditando())
        return;
    const int item = inteiroMerc(linhasMerc(), u"Itt_Codigo"_s);
    if (item < 1) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Item"_s));
        return;
    }
    QString codigo, nome;
    if (!EscolheMerc(u"merc"_s, codigo, nome))
        return;
    db::Query& n = ncmsMerc();
    // The search for a duplicate looks at fetched rows only; a code further down the list would
    // otherwise be missed.
    n.fetchAll();
    const int campo = n.fieldIndex(u"Nct_NCM"_s);
    bool repetido = false;
    for (int r = 0; r < n.fetchedCount() && !repetido; ++r)
        repetido = n.valueAt(r, campo).toString() == codigo;
    if (repetido || codigo.isEmpty()) {
        MD.execute(u"NCM "_s + Tr(u"já cadastrado"_s) + u" "_s + Tr(u"neste"_s) + u" "_s + Tr(u"Item"_s), ui::mkError,
                   PegaIdioma());
        return;
    }
    // The code and its history are one unit.
    db::Transaction unit(session().connection());
    // The commit comes after both the code and its history are written, so an exception from
    // either one leaves the unit uncommitted.
    n.append();
    n.fieldByName(u"Nct_CodItem"_s).setAsInteger(item);
    n.fieldByName(u"Nct_NCM"_s).setAsString(codigo);
    CarimbaRegistro(n, u"Nct"_s);
    n.post();
    GravaAlteracaoNCM(true, codigo, nome);
    unit.commit();
    ContaNCM();
}

// Removes the selected code without a further question. The line itself must not be in edit.
void TF_TruckMercadoria::SB_CancNCMClick()
{
    if (SB_CancNCM->isHidden() || AvisaEditando())
        return;
    db::Query& n = ncmsMerc();
    if (inteiroMerc(n, u"Nct_Codigo"_s) <= 0) {
        Informa(Tr(u"Necessário"_s) + u" NCM"_s);
        return;
    }
    db::Transaction unit(session().connection());
    // Recorded before the removal, because the code is read from the row that is about to go.
    GravaAlteracaoNCM(false, n.fieldByName(u"Nct_NCM"_s).asString(), QString());
    n.remove();
    unit.commit();
    ContaNCM();
}

// The opposite condition to the NCM buttons: the line must be in edit, since the choice goes into
// its buffer and is stored by the navigator's post.
void TF_TruckMercadoria::SB_EmbalagemClick()
{
    if (SB_Embalagem->isHidden())
        return;
    if (Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        return;
    }
    QString codigo, nome;
    if (!EscolheMerc(u"emb"_s, codigo, nome))
        return;
    // The line keeps the packaging code as a number: a code that is not one
    // leaves it empty, and the name tells the packaging.
    bool numero = false;
    // The text " 12 " gives 12, while "AB1" clears numero, so the code column is emptied and only
    // the name is kept.
    const int cod = codigo.trimmed().toInt(&numero);
    db::Query& q = linhasMerc();
    if (numero)
        q.fieldByName(u"Itt_EmbalCod"_s).setAsInteger(cod);
    else
        q.fieldByName(u"Itt_EmbalCod"_s).clear();
    q.fieldByName(u"Itt_EmbalNome"_s).setAsString(nome);
}

void TF_TruckMercadoria::SB_ChangeClick()
{
    if (SB_Change->isHidden())
        return;
    history::MostraAlteracoesMaster(*this, CodigoHistorico(), u"U_TruckMercadoria"_s, ReferenciaHistorico());
}

void TF_TruckMercadoria::SB_CalendarioClick()
{
    AbreCalendario();
}

// Moves the current line for the four arrow buttons. An open line stops it with a message, as
// leaving that line would store it without the checks made before a post.
void TF_TruckMercadoria::Anda(int movimento)
{
    const auto mov = MovMerc(movimento);
    db::Query& q = linhasMerc();
    if (!q.active())
        return;
    if (AvisaEditando())
        return;
    // Told when already at that end; the move is made all the same.
    const bool inicio = mov == MovMerc::Primeiro || mov == MovMerc::Anterior;
    if (inicio && q.bof())
        Informa(textoMsg(&TF_Msg::Ms_PrimeiroRec, "Primeiro Registro."));
    else if (!inicio && q.eof())
        Informa(textoMsg(&TF_Msg::Ms_UltimoRec, "Último Registro."));
    switch (mov) {
    case MovMerc::Primeiro:
        q.first();
        break;
    case MovMerc::Anterior:
        q.prior();
        break;
    case MovMerc::Proximo:
        q.next();
        break;
    default:
        q.last();
        break;
    }
    // Loads the codes of the line now current, without depending on the move having sent a data
    // change.
    AbreNCMItem();
}

void TF_TruckMercadoria::SB_PrimeiroClick()
{
    Anda(int(MovMerc::Primeiro));
}

void TF_TruckMercadoria::SB_AnteriorClick()
{
    Anda(int(MovMerc::Anterior));
}

void TF_TruckMercadoria::SB_ProximoClick()
{
    Anda(int(MovMerc::Proximo));
}

void TF_TruckMercadoria::SB_UltimoClick()
{
    Anda(int(MovMerc::Ultimo));
}

void TF_TruckMercadoria::BB_FecharClick()
{
    close();
}

// Shows the screen for the current process and returns true; both refusals tell the user why and
// return false. True says that the screen was shown, not that something was changed.
bool AbreMercadoriasHouse(QWidget& owner)
{
    db::Query& s = processoMerc();
    ui::MessageDlg md;
    // A closed query passes this test and is caught by the key test below, so the user reads that
    // nothing is selected and not that an edit is open.
    if (s.active() && s.state() != db::DsState::Browse) {
        md.execute(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation,
                   PegaIdioma());
        return false;
    }
    if (inteiroMerc(s, u"Sv_Codigo"_s) < 1) {
        md.execute(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"), ui::mkInformation,
                   PegaIdioma());
        return false;
    }
    TF_TruckMercadoria f(&owner);
    ui::showModal(f);
    return true;
}

// Points the session's process query at the deleted copy for as long as the screen is shown. The
// previous row is not restored, so the caller has to load it again.
void AbreMercadoriasHouseApagada(QWidget& owner, int codigo)
{
    db::Query& s = processoMerc();
    // No other screen may find the process query on the deleted copy.
    struct Fecha {
        db::Query& q;
        // Runs on every way out, also when the open below fails. As fecha is declared before the
        // form, the form is destroyed first and the query closed after it.
        ~Fecha() { ui::runGuarded([this] { q.close(); }); }
    } fecha{s};
    s.close();
    s.SQL = QStringList{u"SELECT * from S_ServicoDel"_s, u"where Sv_Codigo = :pp1"_s};
    s.paramByName(u"pp1"_s).setAsInteger(codigo);
    s.open();
    TF_TruckMercadoria f(&owner);
    // Has to come before the screen is shown: with the navigator in use, GravaTotaisHouse would
    // edit the process query, which now holds the deleted copy.
    f.SomenteLeitura();
    ui::showModal(f);
}
