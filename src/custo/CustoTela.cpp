/*
 * Builds and drives the cost screen that two cost tables share. One part shows numbered fee slots,
 * which are groups of columns in a single cost row; the other shows further items, one per row of
 * a second query. Free functions lay out both parts and check, count and round their data, while
 * `TelaCusto` binds them to the sources and column prefixes in `FontesCusto`. Row payments run in
 * a fixed order: check the selection, ask for rates, enter the bank movement, mark the rows.
 * `Selecionados`, `Taxas`, `UltimaDataPgto` and `Parar` carry the results between these steps.
 */
#include "custo/CustoTela.h"

#include "data/Moedas.h"
#include "data/Slots.h"
#include "custo/U_CustoTxPgto.h"
#include "custo/U_CustoTxPgto_New.h"
#include "calendar/U_Periodo.h"
#include "data/U_DM_Geral.h"
#include "bank/U_CustoBcoPgto.h"
#include "platform/db/Migrator.h"
#include "platform/text/Rounding.h"
#include "platform/ui/Modal.h"
#include "session/U_MensagemGeral.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Mark.h"
#include "platform/db/Sql.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Widgets.h"
#include "platform/text/Format.h"
#include "data/U_DM_Cad1.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"
#include "session/U_Msg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace custo {

namespace {

const QString kData = u"dd/MM/yyyy"_s;
const QString kValor = u"###,###,##0.00"_s;
// The empty first entry lets a status be taken back. These texts are stored values, not captions:
// `ConferePagamentoLinhas` compares with "APROVADO" literally, so they must stay untranslated.
const QStringList kStatus{QString(), u"APROVADO"_s, u"STAND BY"_s, u"SOLICITAR"_s};
// Also stored values: the counting SQL, the suggested side and the payment check use the same two
// words.
const QStringList kLados{u"PREPAID"_s, u"COLLECT"_s};

void informa(ui::MessageDlg& md, const QString& texto)
{
    md.execute(texto, ui::mkInformation, PegaIdioma());
}

QString visualizar()
{
    return textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar.");
}

} // namespace

// Fills `tx[1]` to `tx[slot::Count]` and leaves `tx[0]` alone, so the array needs one element more
// than there are slots. The three pages are created without a parent; the caller must put them
// into a tab widget, which then owns them.
void montaSlots(QWidget* tela, db::DataSource* fonte, const QString& prefixo, Slot* tx, PaginasSlots& p,
                const AcoesSlot& acoes)
{
    p.TS_Valor = ui::named(new QWidget, "TS_Valor");
    p.TS_Detalhe = ui::named(new QWidget, "TS_Detalhe");
    p.TS_Obs = ui::named(new QWidget, "TS_Obs");
    // Builds both the object name and the column from the field suffix and the slot number:
    // "NrDoc" in slot 3 gives the widget `DBENrDoc3`. Some callers replace that name afterwards.
    auto edit = [&](QWidget* pai, int n, const char* campo) {
        auto* e = new ui::DBEdit(pai);
        e->setObjectName(u"DBE"_s + QLatin1String(campo) + QString::number(n));
        e->setDataSource(fonte);
        e->setDataField(slot::coluna(prefixo, n, QLatin1String(campo)));
        return e;
    };
    auto leitura = [&](QWidget* pai, int n, const char* campo) {
        ui::DBEdit* e = edit(pai, n, campo);
        e->setReadOnly(true);
        return e;
    };
    // A combo that takes only its items.
    auto lista = [&](int n, const char* nome, const char* campo, const QStringList& itens) {
        auto* c = new ui::DBComboBox(p.TS_Valor);
        c->setObjectName(QLatin1String(nome) + QString::number(n));
        c->setDataSource(fonte);
        c->setDataField(slot::coluna(prefixo, n, QLatin1String(campo)));
        c->setEntries(itens);
        return c;
    };

    auto* valor = new QGridLayout(p.TS_Valor);
    const char* const titulosValor[] = {"Nome", "Valor", "Moeda", "Fornecedor", "", "Pagamento", "Status"};
    for (int c = 0; c < 7; ++c)
        valor->addWidget(new QLabel(QString::fromUtf8(titulosValor[c]), p.TS_Valor), 0, c + 1);
    p.GB_Pgto = ui::named(new QGroupBox(u"Pgto"_s, p.TS_Valor), "GB_Pgto");
    auto* pgto = new QGridLayout(p.GB_Pgto);
    auto* detalhe = new QGridLayout(p.TS_Detalhe);
    const char* const titulosDetalhe[] = {"Taxa", "Pgto", "Data", "Usuário", "Data", "Nr. Doc", "Vencimento"};
    for (int c = 0; c < 7; ++c)
        detalhe->addWidget(new QLabel(QString::fromUtf8(titulosDetalhe[c]), p.TS_Detalhe), 0, c + 1);
    // The document number and due date of the slots, in their own group.
    auto* GB_NrDoc = ui::named(new QGroupBox(u"Nr. Doc."_s, p.TS_Detalhe), "GB_NrDoc");
    auto* nrDoc = new QGridLayout(GB_NrDoc);
    // The group starts in row 1 at column 6 and covers two columns, so it sits under the titles
    // "Nr. Doc" and "Vencimento", which the loop above put in columns 6 and 7.
    detalhe->addWidget(GB_NrDoc, 1, 6, slot::Count, 2);
    auto* obs = new QVBoxLayout(p.TS_Obs);
    auto* GB_Canc = ui::named(new QGroupBox(u"Cancelado Pagamento por:"_s, p.TS_Obs), "GB_Canc");
    auto* cancelamentos = new QGridLayout(GB_Canc);

    // Slots count from 1. The page grids keep row 0 for titles and use row `n`; the grids inside
    // the group boxes have no title row and use `n - 1`.
    for (int n = 1; n <= slot::Count; ++n) {
        Slot& s = tx[n];
        const QString numero = QString::number(n);
        valor->addWidget(new QLabel(numero, p.TS_Valor), n, 0);
        s.DBEditNomeTx = edit(p.TS_Valor, n, "Nome");
        // Replaces the name `DBENome1` that `edit` gave to the first slot by `DBEditNomeTx1`, and
        // likewise for the others.
        s.DBEditNomeTx->setObjectName(u"DBEditNomeTx"_s + numero);
        s.DBEditNomeTx->setCharCase(ui::DBEdit::Upper);
        s.SB_PegaCodTx = ui::textButton(p.TS_Valor, "SB_PegaCodTx", numero, u"Classe"_s);
        s.SB_PegaCodTx->setObjectName(u"SB_PegaCodTx"_s + numero);
        // Starts hidden, so the class action can't be clicked until a screen shows the button.
        s.SB_PegaCodTx->hide();
        auto* nome = new QHBoxLayout;
        nome->addWidget(s.SB_PegaCodTx);
        nome->addWidget(s.DBEditNomeTx);
        valor->addLayout(nome, n, 1);
        s.DBETx = edit(p.TS_Valor, n, "VlrOri");
        s.DBETx->setObjectName(u"DBETx"_s + numero);
        valor->addWidget(s.DBETx, n, 2);
        s.DBMoeda = new ui::DBLookupCombo(p.TS_Valor);
        s.DBMoeda->setObjectName(u"DBMoeda"_s + numero);
        s.DBMoeda->setDataSource(fonte);
        s.DBMoeda->setDataField(slot::coluna(prefixo, n, u"Md"_s));
        s.DBMoeda->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
        valor->addWidget(s.DBMoeda, n, 3);
        s.DBEditFoNom = leitura(p.TS_Valor, n, "FoNom");
        valor->addWidget(s.DBEditFoNom, n, 4);
        s.SB_Tx = ui::textButton(p.TS_Valor, "SB_Tx", u"..."_s, u"Fornecedor"_s);
        s.SB_Tx->setObjectName(u"SB_Tx"_s + numero);
        valor->addWidget(s.SB_Tx, n, 5);
        s.DBComboBox = lista(n, "DBComboBox", "Pgto", kLados);
        valor->addWidget(s.DBComboBox, n, 6);
        s.DBCBStatus = lista(n, "DBCBStatus", "Status", kStatus);
        valor->addWidget(s.DBCBStatus, n, 7);
        s.DBEReais = leitura(p.GB_Pgto, n, "Reais");
        s.CB_Pgto = new QCheckBox(p.GB_Pgto);
        s.CB_Pgto->setObjectName(u"CB_Pgto"_s + numero);
        pgto->addWidget(s.DBEReais, n - 1, 0);
        pgto->addWidget(s.CB_Pgto, n - 1, 1);

        detalhe->addWidget(new QLabel(numero, p.TS_Detalhe), n, 0);
        s.DBETaxa = leitura(p.TS_Detalhe, n, "Taxa");
        s.DBEPgtoUsu = leitura(p.TS_Detalhe, n, "PgtoUsu");
        s.DBEPgtoDt = leitura(p.TS_Detalhe, n, "PgtoDt");
        s.DBEOriUsu = leitura(p.TS_Detalhe, n, "OriUsu");
        s.DBEOriDt = leitura(p.TS_Detalhe, n, "OriDt");
        s.DBENrDoc = edit(p.TS_Detalhe, n, "NrDoc");
        s.DBENrDoc->setCharCase(ui::DBEdit::Upper);
        s.DBEVencto = edit(p.TS_Detalhe, n, "Vencto");
        int coluna = 1;
        for (QWidget* w : {s.DBETaxa, s.DBEPgtoUsu, s.DBEPgtoDt, s.DBEOriUsu, s.DBEOriDt})
            detalhe->addWidget(w, n, coluna++);
        nrDoc->addWidget(s.DBENrDoc, n - 1, 0);
        nrDoc->addWidget(s.DBEVencto, n - 1, 1);

        s.CB_Canc = new QCheckBox(numero, p.TS_Obs);
        s.CB_Canc->setObjectName(u"CB_Canc"_s + numero);
        s.DBECancUsu = leitura(p.TS_Obs, n, "CancUsu");
        s.DBECancDt = leitura(p.TS_Obs, n, "CancDt");
        cancelamentos->addWidget(s.CB_Canc, n - 1, 0);
        cancelamentos->addWidget(s.DBECancUsu, n - 1, 1);
        cancelamentos->addWidget(s.DBECancDt, n - 1, 2);

        // `textEdited` fires only for typing, so loading a row into the edit does not count as a
        // typed value, whereas `editingFinished` fires on Enter or on leaving the edit. Each
        // lambda copies its callback, because `acoes` may be a temporary that is gone once this
        // function returns.
        QObject::connect(s.DBETx, &QLineEdit::textEdited, tela, ui::guard([f = acoes.valorDigitado, n] { f(n); }));
        QObject::connect(s.DBETx, &QLineEdit::editingFinished, tela,
                         ui::guard([f = acoes.valorDeixado, n] { f(n); }));
        QObject::connect(s.SB_Tx, &QToolButton::clicked, tela, ui::guard([f = acoes.fornecedor, n] { f(n); }));
        QObject::connect(s.SB_PegaCodTx, &QToolButton::clicked, tela, ui::guard([f = acoes.classe, n] { f(n); }));
        // `clicked` answers to the user only. `PagaSlotsMarcados` can therefore untick a box with
        // `setChecked(false)` without starting the payment action again.
        QObject::connect(s.CB_Pgto, &QCheckBox::clicked, tela, ui::guard([f = acoes.marcaPagamento] { f(); }));
    }
    // Column 8 follows the seven titled columns, and the group spans the rows of all slots, so
    // each amount and its box stand beside their slot.
    valor->addWidget(p.GB_Pgto, 1, 8, slot::Count, 1);

    p.L_Obs = ui::named(new QLabel(u"Tem observação cadastrada"_s, p.TS_Valor), "L_Obs");
    // This label and the group on the notes page stay hidden until `MostraObservacao` finds a
    // note.
    p.L_Obs->hide();
    valor->addWidget(p.L_Obs, slot::Count + 1, 1, 1, 4);
    p.GB_Obs = ui::named(new QGroupBox(u"Observação"_s, p.TS_Obs), "GB_Obs");
    p.GB_Obs->hide();
    p.DBMemoObs = ui::named(new ui::DBMemo(p.TS_Obs), "DBMemoObs");
    p.DBMemoObs->setDataSource(fonte);
    p.DBMemoObs->setDataField(prefixo + u"_Observacao"_s);
    p.SB_DetalhePgto = ui::textButton(p.TS_Obs, "SB_DetalhePgto", u"Detalhe"_s, u"Detalhe"_s);
    (new QVBoxLayout(p.GB_Obs))->addWidget(new QLabel(u"Tem observação cadastrada"_s, p.GB_Obs));
    obs->addWidget(p.GB_Obs);
    obs->addWidget(p.DBMemoObs, 1);
    obs->addWidget(GB_Canc);
    obs->addWidget(p.SB_DetalhePgto);
}

// Dereferences the edits of each slot, so `montaSlots` must have filled `tx` before. Amounts show
// two decimals and rates seven.
void formataSlots(const Slot* tx)
{
    for (int n = 1; n <= slot::Count; ++n) {
        const Slot& s = tx[n];
        for (ui::DBEdit* e : {s.DBEOriDt, s.DBEPgtoDt, s.DBEVencto, s.DBECancDt})
            e->setDisplayFormat(kData);
        s.DBETx->setDisplayFormat(kValor);
        s.DBEReais->setDisplayFormat(kValor);
        s.DBETaxa->setDisplayFormat(u"###,###,##0.0000000"_s);
    }
}

// Lays out the page of item rows and stores its widgets in `p`. Most columns get the prefix, but
// `MdOri`, `MdPgt` and `To_Resultado` are used as they stand, so the row query has to deliver
// fields with exactly these names.
void montaLinhas(QWidget* aba, db::DataSource* fonte, const QString& prefixo, const NomesLinhas& nomes,
                 PaginaLinhas& p)
{
    auto coluna = [&](const char* campo) { return prefixo + u"_"_s + QLatin1String(campo); };
    auto edit = [&](const char* nome, const QString& campo, bool leitura) {
        auto* e = ui::named(new ui::DBEdit(aba), nome);
        e->setDataSource(fonte);
        e->setDataField(campo);
        e->setReadOnly(leitura);
        return e;
    };
    p.DBGrid_New = ui::named(new ui::DBGrid(aba), "DBGrid_New");
    // The size must match the table below, whose entries hold field suffix, title and display
    // format.
    std::vector<ui::GridColumn> colunas(9);
    const char* const campos[9][3] = {{"Nome", "Nome", ""},
                                      {"Valor", "Valor", "###,###,##0.00"},
                                      {"MdOri", "", ""},
                                      {"PpCc", "PP/CC", ""},
                                      {"Status", "Status", ""},
                                      {"ForneNome", "Fornecedor", ""},
                                      {"PgtoValor", "Pgto", "###,###,##0.00"},
                                      {"MdPgt", "", ""},
                                      {"PgtoData", "Dt Pgto", "dd/MM/yyyy"}};
    for (size_t i = 0; i < 9; ++i) {
        // A field that starts with "Md" is a currency sign column: it takes no prefix and gets its
        // title from `nomes`. With a prefix `Xx`, "Valor" becomes `Xx_Valor` while "MdOri" stays
        // "MdOri". A new suffix starting with "Md" would fall under this rule too.
        const bool sigla = QLatin1String(campos[i][0]).startsWith(QLatin1String("Md"));
        colunas[i].field = sigla ? QLatin1String(campos[i][0]) : coluna(campos[i][0]);
        colunas[i].title = sigla ? QString::fromUtf8(nomes.tituloSigla) : QString::fromUtf8(campos[i][1]);
        colunas[i].format = QLatin1String(campos[i][2]);
    }
    p.DBGrid_New->setColumns(std::move(colunas));
    p.DBGrid_New->setDataSource(fonte);
    // Several rows can be selected, because `PagaLinhas` pays the whole selection in one go.
    p.DBGrid_New->setSelectionMode(QAbstractItemView::ExtendedSelection);
    p.DBNav_New = ui::named(new ui::DBNavigator(aba), "DBNav_New");
    p.DBNav_New->setDataSource(fonte);

    // Read-only because `pegaClasse` writes the name together with its code; a typed name would no
    // longer match the code. The supplier name below is read-only for the same reason.
    p.DBEditNomeNew = edit("DBEditNomeNew", coluna("Nome"), true);
    p.SB_TaxaNew = ui::textButton(aba, "SB_TaxaNew", u"Nome"_s, u"Nome"_s);
    p.DBEValorNew = edit("DBEValorNew", coluna("Valor"), false);
    p.DBMoedaNew = ui::named(new ui::DBLookupCombo(aba), "DBMoedaNew");
    p.DBMoedaNew->setDataSource(fonte);
    p.DBMoedaNew->setDataField(coluna("Moeda"));
    p.DBMoedaNew->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
    auto lista = [&](const char* nome, const char* campo, const QStringList& itens) {
        auto* c = ui::named(new ui::DBComboBox(aba), nome);
        c->setDataSource(fonte);
        c->setDataField(coluna(campo));
        c->setEntries(itens);
        return c;
    };
    p.DBCBPpCcNew = lista("DBCBPpCcNew", "PpCc", kLados);
    p.DBCBStatusNew = lista("DBCBStatusNew", "Status", kStatus);
    p.DBEForneNew = edit("DBEForneNew", coluna("ForneNome"), true);
    p.SB_ForneNew = ui::textButton(aba, nomes.fornecedor, u"Fornecedor"_s, u"Fornecedor"_s);
    p.DBMemoObsNew = ui::named(new ui::DBMemo(aba), "DBMemoObsNew");
    p.DBMemoObsNew->setDataSource(fonte);
    p.DBMemoObsNew->setDataField(coluna("Obs"));
    p.DBEResultado = edit("DBEResultado", u"To_Resultado"_s, true);
    // The payment fields can be typed while a row is edited, as they always could.
    p.DBEPgtoTaxaNew = edit("DBEPgtoTaxaNew", coluna("PgtoTaxa"), false);
    p.DBEPgtoTaxaNew->setDisplayFormat(u"###,###,##0.000000"_s);
    p.DBEPgtoDataNew = edit("DBEPgtoDataNew", coluna("PgtoData"), false);
    p.DBEPgtoDataNew->setDisplayFormat(kData);
    p.DBEPgtoUsuNew = edit("DBEPgtoUsuNew", coluna("PgtoUsu"), false);
    p.DBEPgtoValorNew = edit("DBEPgtoValorNew", coluna("PgtoValor"), false);
    p.DBEPgtoValorNew->setDisplayFormat(kValor);
    p.DBEMdPgtNew = edit("DBEMdPgtNew", u"MdPgt"_s, true);
    p.SB_Pagar = ui::textButton(aba, nomes.pagar, u"Pagar"_s, u"Pagar"_s);
    p.SB_DelPgto = ui::textButton(aba, nomes.cancelaPagamento, u"Cancelar"_s, u"Cancelar Pagamento"_s);

    auto* linha = new QGridLayout;
    int c = 0;
    // The element type is spelled out since buttons, edits and combos have different pointer types
    // and none could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{p.SB_TaxaNew, p.DBEditNomeNew, p.DBEValorNew, p.DBMoedaNew,
                                                      p.DBCBPpCcNew, p.DBCBStatusNew, p.SB_ForneNew, p.DBEForneNew})
        linha->addWidget(w, 0, c++);
    auto* resultado = ui::named(new QGroupBox(u"Resultado"_s, aba), "GB_Resultado");
    (new QVBoxLayout(resultado))->addWidget(p.DBEResultado);
    auto* pagamento = ui::named(new QGroupBox(u"Pagamento"_s, aba), "GB_PgtoNew");
    auto* pg = new QHBoxLayout(pagamento);
    for (QWidget* w : std::initializer_list<QWidget*>{p.DBEPgtoTaxaNew, p.DBEPgtoDataNew, p.DBEPgtoUsuNew,
                                                      p.DBEPgtoValorNew, p.DBEMdPgtNew})
        pg->addWidget(w);
    auto* alteracao = ui::named(new QGroupBox(u"Alteração"_s, aba), "GB_AlteracaoNew");
    auto* alt = new QHBoxLayout(alteracao);
    ui::DBEdit* usuario = edit("DBEUsuarioNew", coluna("Usuario"), true);
    usuario->setToolTip(u"Detalhe usuário"_s);
    alt->addWidget(usuario);
    ui::DBEdit* data = edit("DBEUsuDataNew", coluna("UsuData"), true);
    data->setDisplayFormat(kData);
    alt->addWidget(data);
    ui::DBEdit* hora = edit("DBEUsuHoraNew", coluna("UsuHora"), true);
    hora->setDisplayFormat(u"HH:mm:ss"_s);
    alt->addWidget(hora);
    auto* contadores = new QHBoxLayout;
    const char* const caixas[] = {"Total", "Aberto", "Pago", "Collect", "Prepaid"};
    // Addresses of the label pointers in `p`, so that the loop can fill them. The three arrays run
    // in parallel: an entry added or moved in one must be added or moved in the others.
    QLabel** rotulos[] = {&p.L_TT, &p.L_AB, &p.L_PG, &p.L_CC, &p.L_PP};
    const char* const nomesRotulos[] = {"L_TT", "L_AB", "L_PG", "L_CC", "L_PP"};
    for (int i = 0; i < 5; ++i) {
        auto* caixa = new QGroupBox(QString::fromUtf8(caixas[i]), aba);
        *rotulos[i] = ui::named(new QLabel(u"0"_s, caixa), nomesRotulos[i]);
        (new QVBoxLayout(caixa))->addWidget(*rotulos[i]);
        contadores->addWidget(caixa);
    }
    contadores->addStretch();
    contadores->addWidget(p.SB_Pagar);
    contadores->addWidget(p.SB_DelPgto);

    auto* box = new QVBoxLayout(aba);
    box->addWidget(p.DBNav_New);
    box->addWidget(p.DBGrid_New, 1);
    box->addLayout(linha);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(resultado);
    baixo->addWidget(pagamento);
    baixo->addWidget(alteracao);
    box->addLayout(baixo);
    box->addWidget(p.DBMemoObsNew);
    box->addLayout(contadores);
}

// Counts the rows belonging to the owner `codigo` in the database, not in the grid, so an unposted
// row is not included. Collect and prepaid together may be less than the total, since a row whose
// side is neither text counts in neither.
Contagem contaLinhas(const QString& tabela, const QString& prefixo, const QString& dono, int codigo)
{
    // One aggregate statement counts what the rows hold; the table and the
    // columns come from the two cost screens, never from input.
    const QString lado = prefixo + u"_PpCc"_s;
    // The adjacent literals form one string before `arg` runs, and its four values are filled in a
    // single pass, with `%2` used twice. Owner code and empty date are bound as parameters
    // instead.
    const QString sql = u"SELECT COUNT(*), "_s
                        u"SUM(CASE WHEN %1 THEN 1 ELSE 0 END), "_s
                        u"SUM(CASE WHEN %2 = 'COLLECT' THEN 1 ELSE 0 END), "_s
                        u"SUM(CASE WHEN %2 = 'PREPAID' THEN 1 ELSE 0 END) "_s
                        u"from %3 where %4 = :ppDono"_s.arg(
                            db::dateEmptySql(prefixo + u"_PgtoData"_s, u"ppZero"_s), lado, tabela,
                            prefixo + u"_"_s + dono);
    db::Query soma(&session().connection());
    soma.SQL = QStringList{sql};
    soma.paramByName(u"ppDono"_s).setAsInteger(codigo);
    soma.paramByName(u"ppZero"_s).setAsDate(db::emptyDate());
    soma.open();
    Contagem c;
    // An aggregate without GROUP BY returns one row even when nothing matches: COUNT is then 0 and
    // the three sums are NULL.
    c.total = soma.field(0).asInteger();
    c.abertas = soma.field(1).asInteger();
    c.collect = soma.field(2).asInteger();
    c.prepaid = soma.field(3).asInteger();
    soma.close();
    return c;
}

// Writes the counts to the labels and the total to the tab title. In Portuguese, three rows give
// ">> Outros Conceitos (3) <<" and none gives "Outros Conceitos (0)", so the arrows show from
// another tab that there are rows.
void mostraContagem(QTabWidget* paginas, QWidget* aba, const PaginaLinhas& p, const Contagem& c)
{
    QString titulo = Tr(u"Outros"_s) + u" "_s + Tr(u"Conceitos"_s) + u" ("_s + QString::number(c.total) + u")"_s;
    if (c.total > 0)
        titulo = u">> "_s + titulo + u" <<"_s;
    paginas->setTabText(paginas->indexOf(aba), titulo);
    p.L_TT->setText(QString::number(c.total));
    p.L_AB->setText(QString::number(c.abertas));
    p.L_PG->setText(QString::number(c.pagas()));
    p.L_CC->setText(QString::number(c.collect));
    p.L_PP->setText(QString::number(c.prepaid));
}

// Returns the message for the first missing field, in the order class, value, currency, side, or
// an empty string when the row is complete. Only a value of exactly 0 is refused, so a negative
// one passes. Supplier and status are not required here.
QString faltaNaLinha(db::Query& q, const QString& prefixo)
{
    auto campo = [&](const char* c) { return q.fieldByName(prefixo + u"_"_s + QLatin1String(c)); };
    const QString necessario = Tr(u"Necessário"_s);
    if (campo("Classe").asInteger() == 0)
        return necessario + u" "_s + Tr(u"Nome"_s);
    if (campo("Valor").asFloat() == 0)
        return necessario + u" "_s + Tr(u"Valor"_s);
    if (campo("Moeda").asInteger() == 0)
        return necessario + u" "_s + Tr(u"Moeda"_s);
    if (campo("PpCc").asString().isEmpty())
        return necessario + u" PP/CC"_s;
    return QString();
}

QString somenteUmConceito()
{
    return Tr(u"Selecionar"_s) + u" "_s + Tr(u"Somente"_s).toLower() + u" 1 "_s + Tr(u"Conceito"_s);
}

// Rounds to whole cents with halves going away from zero. For 0.25 at a rate of 0.5 the product is
// 12.5 cents, which becomes 13 and returns 0.13. `reaisLinha` gives 0.12 for the same input, so
// the two must not be swapped.
double reaisSlot(double valor, double taxa)
{
    return text::roundHalfAway(100.0 * valor * taxa, 0) / 100.0;
}

// Rounds to two decimals with halves going to the even digit: 0.25 at 0.5 is 0.125 and returns
// 0.12. The product is taken in `long double` before it is narrowed for rounding.
double reaisLinha(double valor, double taxa)
{
    return text::roundHalfEven(double(static_cast<long double>(valor) * taxa), 2);
}

// Stamps user and server date into the two given fields. The session holds this date as text, so
// it is parsed first.
void marcaOrigem(db::Field usuario, db::Field data)
{
    const TF_Constantes& c = session().constantes();
    usuario.setAsString(c.ENome);
    data.setAsDate(text::parseDate(c.EDataServ));
}

// Fills only what is still missing and leaves a chosen currency or side alone. The currency stays
// empty when the list has no local one. "imp" suggests COLLECT and any other text PREPAID, which
// agrees with the sides `ConferePagamentoLinhas` demands for "imp" and "exp".
void sugereMoedaLado(db::Field moeda, db::Field lado, const QString& expImp)
{
    if (moeda.asInteger() <= 0) {
        if (const int local = moeda::localNaLista(session().cad1().qyMoeda); local > 0)
            moeda.setAsInteger(local);
    }
    if (lado.asString().isEmpty())
        lado.setAsString(expImp == u"imp"_s ? u"COLLECT"_s : u"PREPAID"_s);
}

// While browsing, it only tells the user so and opens no lookup. Code and name are copied from the
// same lookup row, so they stay a pair.
void pegaFornecedor(QWidget* tela, ui::MessageDlg& md, bool navegando, db::Field codigo, db::Field nome)
{
    if (navegando) {
        informa(md, visualizar());
        return;
    }
    ChamaPre(tela, Tr(u"Fornecedor"_s), u"fornecedor"_s, [&](db::Query& c) {
        codigo.setAsInteger(c.fieldByName(u"Fo_Codigo"_s).asInteger());
        nome.setAsString(c.fieldByName(u"Fo_Fantasia"_s).asString());
    });
}

void pegaClasse(QWidget* tela, ui::MessageDlg& md, bool navegando, db::Field nome, db::Field codigo)
{
    if (navegando) {
        informa(md, visualizar());
        return;
    }
    {
        // The dialog object lives only in this block. The choice survives it because it is read
        // from `session().rotina` afterwards.
        TF_FuncaoRotina rotina(tela);
        rotina.EscolheConceito(u"TRUCK"_s, u"Master"_s, u"Local"_s);
    }
    const FuncaoRotinaVars& escolha = session().rotina;
    // An empty name means nothing was chosen; both fields then keep their old values.
    if (escolha.ConceitoNome.isEmpty())
        return;
    nome.setAsString(escolha.ConceitoNome);
    codigo.setAsInteger(escolha.ConceitoCodigo);
}

// Returns true when the user may not leave the row page because a row is being edited. `de` is the
// index of the page being left, and any other page can be left freely.
bool recusaSaidaLinhas(QTabWidget* paginas, int de, QWidget* aba, bool editando, ui::MessageDlg& md)
{
    if (paginas->widget(de) != aba || !editando)
        return false;
    {
        // Setting the index back would announce another page change and run the handler again, so
        // the signals are blocked. The block ends before the message shows, which lets the tabs
        // signal again.
        const QSignalBlocker bloqueio(paginas);
        paginas->setCurrentIndex(de);
    }
    informa(md, Tr(u"Conceito"_s) + u" - "_s
                    + textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
    return true;
}


// ---------------------------------------------------------------- the screen both share

TelaCusto::TelaCusto(QWidget* owner, const char* nome, const FontesCusto& fontes)
    : ui::Form(owner, nome, u"Custos"_s), fontes_(fontes)
{
    topo_ = new QHBoxLayout;
    SB_Editar = ui::textButton(this, "SB_Editar", u"Editar"_s, u"Editar Registro Atual"_s);
    SB_Gravar = ui::textButton(this, "SB_Gravar", u"Gravar"_s, u"Grava Alteração"_s);
    SB_Cancelar = ui::textButton(this, "SB_Cancelar", u"Cancelar"_s, u"Cancela Alteração"_s);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    for (QWidget* w : {SB_Editar, SB_Gravar, SB_Cancelar, SB_Calendario, SB_Calculadora})
        topo_->addWidget(w);
    topo_->addStretch();
    topo_->addWidget(SB_Fechar);

    PageControl1 = ui::named(new QTabWidget(this), "PageControl1");
    // `montaSlots` fills this local set and its pointers are copied to the members below, whereas
    // `montaLinhas` writes straight into the screen, passed as its `PaginaLinhas` part.
    PaginasSlots paginas;
    // The callbacks are given by position: value typed, value left, supplier, class, payment mark.
    // Swapping two of the same signature would still compile.
    montaSlots(this, fontes.fonteSlots, fontes.prefixoSlots, Tx, paginas,
               {[this](int n) { ValorDigitado(n); }, [this](int n) { ValorDeixado(n); },
                [this](int n) { FornecedorSlot(n); }, [this](int n) { ClasseSlot(n); }, [this] { MarcaPagamento(); }});
    TS_Valor = paginas.TS_Valor;
    TS_Detalhe = paginas.TS_Detalhe;
    TS_Obs = paginas.TS_Obs;
    GB_Pgto = paginas.GB_Pgto;
    L_Obs = paginas.L_Obs;
    GB_Obs = paginas.GB_Obs;
    DBMemoObs = paginas.DBMemoObs;
    SB_DetalhePgto = paginas.SB_DetalhePgto;
    TS_New = ui::named(new QWidget, "TS_New");
    PageControl1->addTab(TS_Valor, u"VALOR ORIGINAL"_s);
    PageControl1->addTab(TS_Detalhe, u"DETALHE"_s);
    PageControl1->addTab(TS_Obs, u"OBSERVAÇÃO"_s);
    PageControl1->addTab(TS_New, u"Conceitos"_s);
    montaLinhas(TS_New, fontes.fonteLinhas, fontes.prefixoLinhas, fontes.nomes, *this);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 200, 90);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo_);
    box->addWidget(PageControl1, 1);
    box->addWidget(StatusBar1);

    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    // The same button state that `FimEdicao` restores: Edit is open, Save and Cancel wait for an
    // edit.
    SB_Editar->setEnabled(true);
    SB_Gravar->setEnabled(false);
    SB_Cancelar->setEnabled(false);
    DesabilitaMarcas();
    listKeys({DBGrid_New});
}

TelaCusto::~TelaCusto()
{
    // An unposted row and the cost row go with the screen.
    ui::runGuarded([this] {
        // The queries are reached through the data sources handed to the constructor, so deleting
        // the widgets would not close them.
        Linhas().close();
        Custo().close();
    });
}

// Inserts before the stretch and the close button, the last two items of the bar. With the five
// standard buttons there are 7 items, so the first added button goes to index 5, right after the
// calculator. Anything appended behind the close button would upset this position.
void TelaCusto::AcrescentaBotao(QToolButton* b)
{
    topo_->insertWidget(topo_->count() - 2, b);
}

// The data source must have a dataset whenever this is called, since the pointer is dereferenced
// unchecked; the same holds for `Linhas`.
db::Query& TelaCusto::Custo() const
{
    return *fontes_.fonteSlots->dataSet();
}

db::Query& TelaCusto::Linhas() const
{
    return *fontes_.fonteLinhas->dataSet();
}

// `n` runs from 1 to `Slots`, like the index of `Tx`.
db::Field TelaCusto::CampoSlot(int n, const char* campo) const
{
    return Custo().fieldByName(slot::coluna(fontes_.prefixoSlots, n, QLatin1String(campo)));
}

db::Field TelaCusto::CampoLinha(const char* campo) const
{
    return Linhas().fieldByName(fontes_.prefixoLinhas + u"_"_s + QLatin1String(campo));
}

bool TelaCusto::SemValor(int n) const
{
    return CampoSlot(n, "VlrOri").asFloat() == 0;
}

namespace {

// A closed query counts as browsing because it holds no unsaved change. Code that goes on to read
// rows must therefore test `active()` separately, as the payment methods do.
bool navegando(const db::Query& q)
{
    return q.state() == db::DsState::Browse || q.state() == db::DsState::Inactive;
}

} // namespace

bool TelaCusto::Navegando() const
{
    return navegando(Custo());
}

bool TelaCusto::LinhasNavegando() const
{
    return navegando(Linhas());
}

// The text is read through a pointer at each call, so a mode text changed since the last call is
// picked up.
void TelaCusto::MostraModo()
{
    StatusPanel[1]->setText(*fontes_.modoSlots);
}

void TelaCusto::MostraObservacao()
{
    // A note made only of blanks counts as none.
    const bool tem = !Custo().fieldByName(fontes_.prefixoSlots + u"_Observacao"_s).asString().trimmed().isEmpty();
    L_Obs->setVisible(tem);
    GB_Obs->setVisible(tem);
}

void TelaCusto::Informa(const QString& texto)
{
    informa(MD, texto);
}

// Only disables the boxes; their ticks stay as they are.
void TelaCusto::DesabilitaMarcas()
{
    for (int n = 1; n <= Slots; ++n) {
        Tx[n].CB_Pgto->setEnabled(false);
        Tx[n].CB_Canc->setEnabled(false);
    }
}

// An amount of 0 means no amount here, so it is emptied instead of being kept as a zero.
void TelaCusto::LimpaValoresZerados()
{
    for (int n = 1; n <= Slots; ++n)
        if (SemValor(n))
            CampoSlot(n, "VlrOri").clear();
}

void TelaCusto::FimEdicao()
{
    StatusPanel[0]->clear();
    SB_Editar->setEnabled(true);
    SB_Gravar->setEnabled(false);
    SB_Cancelar->setEnabled(false);
    MostraModo();
    DesabilitaMarcas();
}

// Runs `grava` and brings the buttons in line with its outcome. When it returns false the save was
// refused, and the screen stays in edit mode so the user can correct the row.
void TelaCusto::FechaGravacao(const std::function<bool()>& grava)
{
    try {
        if (!grava())
            return;
    } catch (...) {
        // An exception can come after the row was already posted. The query is then browsing
        // again, and without this the buttons would still offer Save and Cancel. The exception
        // goes on to the caller in either case.
        if (Navegando())
            FimEdicao();
        throw;
    }
    FimEdicao();
    MostraObservacao();
}

bool TelaCusto::FormCloseQuery()
{
    // Only an edited cost row holds up the closing; other states pass without a question.
    if (Custo().state() != db::DsState::Edit)
        return true;
    if (!registro::confirmaSaida(Custo(), MD, false))
        return false;
    // `confirmaSaida` has already cancelled the query at this point, so `SB_CancelarClick` must
    // cope with one that is no longer being edited.
    SB_CancelarClick();
    return true;
}

// Returns the first thing missing in slot `n`, or an empty string. The name is tested first
// because the later messages identify the slot by it; without a name the message uses `tx` and the
// number. The amount is not tested here.
QString TelaCusto::FaltaNoSlot(int n, const QString& tx, const QString& lado, const QString& separador)
{
    const QString necessario = Tr(u"Necessário"_s) + u" "_s;
    if (CampoSlot(n, "Nome").asString().isEmpty())
        return necessario + Tr(u"Nome"_s) + u" "_s + tx + u" "_s + QString::number(n);
    const QString nome = Tx[n].DBEditNomeTx->text();
    if (CampoSlot(n, "Md").asInteger() <= 0)
        return necessario + Tr(u"Moeda"_s) + separador + nome;
    if (CampoSlot(n, "Pgto").asString().isEmpty())
        return necessario + Tr(lado) + separador + nome;
    return QString();
}

bool TelaCusto::ConfereLinha()
{
    const QString falta = faltaNaLinha(Linhas(), fontes_.prefixoLinhas);
    if (falta.isEmpty())
        return true;
    MD.execute(falta, ui::mkError, PegaIdioma());
    return false;
}

// Counts the owner's rows, puts the cursor on the row `codigo` and shows the counts. With a code
// of 0 or less, or one that isn't found, the last row becomes current. A closed query skips the
// positioning but still gets its counts shown.
void TelaCusto::ContaLinhas(const QString& tabela, const QString& dono, int codigoDono, int codigo)
{
    db::Query& q = Linhas();
    const Contagem conta = contaLinhas(tabela, fontes_.prefixoLinhas, dono, codigoDono);
    if (q.active()) {
        if (codigo <= 0 || !q.locate(fontes_.prefixoLinhas + u"_Codigo"_s, {codigo}))
            q.last();
    }
    mostraContagem(PageControl1, TS_New, *this, conta);
}

// Returns positions in the grid, not codes, so they are good only until the rows are read again.
// `selectedRows` lists a row only when all its cells are selected.
QList<int> TelaCusto::LinhasSelecionadas()
{
    QList<int> linhas;
    for (const QModelIndex& i : DBGrid_New->selectionModel()->selectedRows())
        linhas << i.row();
    return linhas;
}

// Tells whether the change to page `indice` stands. `pagina_` remembers the last accepted page.
// Leaving the row page (index 3) for page 0 while a row is edited returns false, puts the tab back
// and keeps 3. A repeated call for the current page also returns false, as there is nothing to do.
bool TelaCusto::PaginaPode(int indice)
{
    if (indice == pagina_)
        return false;
    if (recusaSaidaLinhas(PageControl1, pagina_, TS_New, !LinhasNavegando(), MD))
        return false;
    pagina_ = indice;
    return true;
}

// Does not return: after the message it throws, so the caller's remaining steps are skipped. The
// exception is the silent kind because the user has already been told.
void TelaCusto::Recusa(const QString& texto, int tipo)
{
    MD.execute(texto, tipo, PegaIdioma());
    throw db::SilentAbort();
}

// ---------------------------------------------------------------- payments

namespace {

// The old "date 0" handed to a screen that reads a date text.
const QString kDataZero = u"30/12/1899"_s;

// Creating, naming and dropping the rate table all go through this one layout, so they agree. The
// catalog must contain it, since the pointer is dereferenced unchecked.
const db::TableLayout& layoutTaxas()
{
    return *session().catalog().table(u"NewTxPgto"_s);
}

} // namespace

// Asks for a rate and a payment date. `*taxa` is written only when true is returned, and the date
// goes to `UltimaDataPgto` for the caller to pick up.
bool TelaCusto::PerguntaTaxa(const QString& rotulo, double* taxa)
{
    TF_CustoTxPgto d(this);
    d.Edit1->setText(u"0"_s);
    if (!rotulo.isEmpty())
        d.Label3->setText(rotulo);
    ui::showModal(d);
    double lida = 0;
    // An amount that can't be parsed is treated like a cancelled dialog. The date is then reset so
    // that one from an earlier question is not used.
    if (d.EditParam->text() != u"OK"_s || !text::parseAmount(d.Edit1->text(), &lida)) {
        UltimaDataPgto = QDate();
        return false;
    }
    UltimaDataPgto = d.DateEdit1->value();
    *taxa = lida;
    return true;
}

// The local currency needs no question and has the rate 1. A result of 0 stands for no rate, which
// `PagaSlotsMarcados` takes as a reason to skip the slot.
double TelaCusto::PegaTaxaSlot(int moeda)
{
    if (moeda == moeda::localNaLista(session().cad1().qyMoeda))
        return 1;
    double taxa = 0;
    return PerguntaTaxa(QString(), &taxa) ? taxa : 0;
}

// Goes through the slots and fills the payment fields of those ticked, using `reais` as the
// rounding rule. `*taxa` ends with the rate obtained for the last ticked slot. False means a
// ticked slot lacked currency or amount; slots before it are already filled in the row by then,
// but nothing is posted here.
bool TelaCusto::PagaSlotsMarcados(double (*reais)(double, double), std::initializer_list<const char*> limpa,
                                  double* taxa)
{
    const TF_Constantes& c = session().constantes();
    for (int n = 1; n <= Slots; ++n) {
        if (!Tx[n].CB_Pgto->isChecked()) {
            // An unticked slot without a paid amount has the fields in `limpa` emptied, provided
            // the row is being edited. A slot that already has an amount in reais keeps its data.
            if (CampoSlot(n, "Reais").asFloat() == 0 && Custo().state() == db::DsState::Edit)
                for (const char* campo : limpa)
                    CampoSlot(n, campo).clear();
            continue;
        }
        // The currency is tested before the amount, so a slot lacking both is reported for the
        // currency.
        const char* falta = CampoSlot(n, "Md").asInteger() < 1 ? "Moeda" : SemValor(n) ? "Valor Original" : nullptr;
        if (falta) {
            MD.execute(Tx[n].DBEditNomeTx->text() + u" - "_s + Tr(u"Necessário"_s) + u" "_s
                           + Tr(QString::fromUtf8(falta)),
                       ui::mkError, PegaIdioma());
            Tx[n].CB_Pgto->setChecked(false);
            return false;
        }
        *taxa = PegaTaxaSlot(CampoSlot(n, "Md").asInteger());
        // The box stays ticked, but no payment field is written for this slot.
        if (*taxa == 0)
            continue;
        // Uses the date from the rate dialog, or the server's day when no valid one is held.
        CampoSlot(n, "PgtoDt").setAsDate(UltimaDataPgto.isValid() ? UltimaDataPgto : c.HojeServidor);
        CampoSlot(n, "PgtoUsu").setAsString(c.ENome);
        CampoSlot(n, "Taxa").setAsFloat(*taxa);
        CampoSlot(n, "Reais").setAsFloat(reais(CampoSlot(n, "VlrOri").asFloat(), *taxa));
    }
    return true;
}

// Adds up amounts that are already rounded to reais. Ticked slots still at 0, such as those
// skipped for want of a rate, add nothing.
double TelaCusto::TotalSlotsPagos()
{
    double total = 0;
    for (int n = 1; n <= Slots; ++n)
        if (Tx[n].CB_Pgto->isChecked() && CampoSlot(n, "Reais").asFloat() != 0)
            total += CampoSlot(n, "Reais").asFloat();
    return total;
}

// Lets the user enter the bank movement for a payment and tells whether the caller may go on. A
// total of 0 needs no movement, so it returns true without a dialog and leaves `Parar` as it was.
bool TelaCusto::LancaBanco(const QString& titulo, double total, const QDate& data)
{
    if (total == 0)
        return true;
    TF_CustoBcoPgto b(this);
    b.setWindowTitle(titulo);
    // The label gets the amount with the display mask, while `EdTot` gets it without one.
    b.pValorTotal->setText(text::formatFloat(u"###,###,##0.00 "_s, total));
    b.EdTot->setText(text::formatFloat(QString(), total));
    b.Ed_DtPg->setText(data.isValid() ? text::formatDate(data) : kDataZero);
    const DonoPagamento dono = DonoBanco();
    b.EdRef->setText(dono.referencia);
    b.EdCod->setText(dono.codigo);
    ui::showModal(b);
    // Only a movement actually entered counts as success. Otherwise `Parar` holds "Cancela", which
    // callers can read after this returns false.
    Parar = b.lancado() ? QString() : u"Cancela"_s;
    return Parar.isEmpty();
}

// Opens the same bank dialog as `LancaBanco` for the same reference, but with no total or date and
// with the bank button disabled, so it starts without a payment to enter.
void TelaCusto::DetalhePagamento(const QString& titulo)
{
    TF_CustoBcoPgto b(this);
    b.setWindowTitle(titulo);
    for (QLineEdit* e : {b.EdTot, b.Ed_DtPg})
        e->clear();
    b.pValorTotal->clear();
    const DonoPagamento dono = DonoBanco();
    b.EdRef->setText(dono.referencia);
    b.EdCod->setText(dono.codigo);
    b.SB_Banco->setEnabled(false);
    ui::showModal(b);
}

// Clears the payments of the slots ticked for cancelling. False means only that the user declined;
// with nothing ticked it returns true so that a save can go on. The changes stay in the edited row
// until the caller posts them.
bool TelaCusto::CancelaPagamentosSlots(const QString& separador)
{
    // Called ahead of the stamps below, which take the server's day from the session constants.
    PegaDataServidor();
    bool algum = false;
    for (int n = 1; n <= Slots; ++n)
        algum = algum || Tx[n].CB_Canc->isChecked();
    if (!algum)
        return true;
    const QString pergunta = Tr(u"Pagamento"_s) + u" "_s + Tr(u"Selecionado"_s) + separador + Tr(u"Deseja Cancelar?"_s);
    if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo) != ui::mrOk)
        return false;
    const TF_Constantes& c = session().constantes();
    for (int n = 1; n <= Slots; ++n) {
        if (!Tx[n].CB_Canc->isChecked())
            continue;
        // Unticked at once, so the next call does not ask about the same slot again.
        Tx[n].CB_Canc->setChecked(false);
        // Value, currency, side, status and supplier stay: the slot is open again.
        for (const char* campo : {"Taxa", "PgtoUsu", "PgtoDt", "Reais"})
            CampoSlot(n, campo).clear();
        CampoSlot(n, "CancDt").setAsDate(c.HojeServidor);
        CampoSlot(n, "CancUsu").setAsString(c.ENome);
    }
    return true;
}

// Pays the selected item rows. False means it stopped before the rows were marked: the check
// failed, `travas` refused, or the rate or bank dialog was given up. True does not prove a
// payment, because a row refused at the end also returns true once it has been reported.
bool TelaCusto::PagaLinhas(const PagamentoLinhas& p)
{
    Parar.clear();
    if (!ConferePagamentoLinhas(p))
        return false;
    if (p.travas && !p.travas())
        return false;
    db::Connection& conn = session().connection();
    // Dropped first because a table left from an earlier payment would make the creation fail.
    db::dropTempTable(conn, layoutTaxas());
    db::createTempTable(conn, layoutTaxas());
    // The rate table goes with the payment, whatever its outcome.
    struct Limpa {
        ~Limpa()
        {
            ui::runGuarded([] {
                // The query closes before the drop because it reads from that table. This runs on
                // each later way out, exceptions included, and after the transaction below has
                // ended, as that lives in an inner block.
                session().geral().qyTxNew.close();
                db::dropTempTable(session().connection(), layoutTaxas());
            });
        }
    } limpa;
    db::Query& t = session().geral().qyTxNew;
    t.close();
    t.SQL = QStringList{u"SELECT * from "_s + layoutTaxas().engineName()};
    t.open();
    t.first();
    if (!PegaTaxasLinhas())
        return false;
    // Two totals are kept: `bruto` adds unrounded products and `gravado` adds the amounts as they
    // are written to the rows. Two rows of 0.25 at a rate of 0.5 give 0.25 and 0.24 respectively.
    // `totalGravado` selects the one that goes to the bank.
    long double bruto = 0;
    double gravado = 0;
    for (const Selecionado& s : Selecionados) {
        bruto += static_cast<long double>(s.valor) * Taxas.value(s.moeda).first;
        gravado += reaisLinha(s.valor, Taxas.value(s.moeda).first);
    }
    const double total = p.totalGravado ? text::roundHalfEven(gravado, 2) : double(bruto);
    // The date of the last selected row's currency is handed over.
    const QDate data = Selecionados.isEmpty() ? QDate() : Taxas.value(Selecionados.last().moeda).second;
    // The bank movement and the rows' payments are one unit: a row another
    // workstation paid (or removed) meanwhile is not paid again, and takes
    // the bank debit and the other rows back with it.
    std::optional<Selecionado> recusado;
    {
        // Opened before the bank dialog, so the movement entered there belongs to the same unit.
        // Leaving the block without `commit` undoes it.
        db::Transaction unidade(conn);
        if (!LancaBanco(windowTitle() + u" - "_s + Tr(u"Pagamento"_s), total, data))
            return false;
        recusado = PagaSelecionados(p.tabela);
        if (!recusado) {
            unidade.commit();
            return true;
        }
    }
    // Reported outside the block, when the transaction is over, so no message dialog keeps it
    // open.
    RecusaPagamento(p, recusado->codigo);
    return true;
}

// Reads the row afresh, because the grid still shows it as it was before the other workstation's
// change, and then tells why it was not paid.
void TelaCusto::RecusaPagamento(const PagamentoLinhas& p, int codigo)
{
    const QString& px = fontes_.prefixoLinhas;
    db::Query linha(&session().connection());
    linha.SQL = QStringList{u"SELECT %1_Nome, %1_PgtoData from %2"_s.arg(px, p.tabela),
                            u"where %1_Codigo = :ppCod"_s.arg(px)};
    linha.paramByName(u"ppCod"_s).setAsInteger(codigo);
    linha.open();
    const QDate pago = linha.isEmpty() ? QDate() : linha.fieldByName(px + u"_PgtoData"_s).asDate();
    // A row that exists but has no payment date gets the same general message, since there is no
    // payment to name.
    if (!pago.isValid()) {
        // The row is gone: the update error of a row another workstation changed.
        Informa(db::MarkRefused().message());
        return;
    }
    MostraProblemasPagamento(p, {linha.fieldByName(px + u"_Nome"_s).asString() + u" "_s + Tr(u"Pagamento:"_s)
                                 + u" "_s + text::formatDate(pago)});
}

// Reads the rows again from the database. A closed query stays closed, and the current row is not
// restored here.
void TelaCusto::ReabreLinhas()
{
    db::Query& q = Linhas();
    if (!q.active())
        return;
    q.close();
    q.open();
}

// Checks the selection and fills `Selecionados` for the later payment steps. It gathers the
// problems of all selected rows to show them at once. Rows are read by position through `valueAt`,
// so the cursor doesn't move.
bool TelaCusto::ConferePagamentoLinhas(const PagamentoLinhas& p)
{
    db::Query& q = Linhas();
    const QString& px = fontes_.prefixoLinhas;
    if (!q.active() || CampoLinha("Codigo").asInteger() == 0) {
        Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return false;
    }
    if (!LinhasNavegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return false;
    }
    const QList<int> linhas = LinhasSelecionadas();
    if (linhas.isEmpty()) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Conceito"_s));
        return false;
    }
    const QString necessario = Tr(u"Necessário"_s);
    auto valor = [&](int linha, const char* campo) {
        return q.valueAt(linha, q.fieldIndex(px + u"_"_s + QLatin1String(campo)));
    };
    QStringList problemas;
    Selecionados.clear();
    for (int linha : linhas) {
        const QString nome = valor(linha, "Nome").toString();
        const QDate pago = valor(linha, "PgtoData").toDate();
        const QString lado = valor(linha, "PpCc").toString();
        // An unpaid row may hold no date or the empty date; only a later date counts as a payment.
        if (pago.isValid() && pago > db::emptyDate())
            problemas << nome + u" "_s + Tr(u"Pagamento:"_s) + u" "_s + text::formatDate(pago);
        // Export pays prepaid rows and import collect rows. Any other `viagem`, such as "nac",
        // accepts both sides.
        if (p.viagem == u"exp"_s && lado == u"COLLECT"_s)
            problemas << nome + u": "_s + necessario + u" PREPAID"_s;
        if (p.viagem == u"imp"_s && lado == u"PREPAID"_s)
            problemas << nome + u": "_s + necessario + u" COLLECT"_s;
        if (valor(linha, "Status").toString() != u"APROVADO"_s)
            problemas << nome + u" "_s + necessario + u" "_s + Tr(u"Aprovado"_s);
        // Rows with problems are added too, but the method then returns false and `PagaLinhas`
        // stops before using the list.
        Selecionados << Selecionado{valor(linha, "Codigo").toInt(), valor(linha, "Valor").toDouble(),
                                    valor(linha, "Moeda").toInt()};
    }
    if (problemas.isEmpty())
        return true;
    MostraProblemasPagamento(p, problemas);
    return false;
}

// Shows the problems in one window, with a separator line before the first and after each. The
// title starts with the kind of trip, which is empty for an unknown `viagem`.
void TelaCusto::MostraProblemasPagamento(const PagamentoLinhas& p, const QStringList& problemas)
{
    TF_MensagemGeral m(this);
    const QString tipo = p.viagem == u"imp"_s   ? Tr(u"Importação"_s)
                         : p.viagem == u"exp"_s ? Tr(u"Exportação"_s)
                         : p.viagem == u"nac"_s ? Tr(u"Nacional"_s)
                                                : QString();
    m.setWindowTitle(tipo + u" - "_s + Tr(u"Mensagem"_s));
    m.pRef->setText(p.referencia);
    const QString separador = u"----------------------------"_s;
    QStringList linhasMsg{separador};
    for (const QString& problema : problemas)
        linhasMsg << problema << separador;
    m.M_Msg->setPlainText(linhasMsg.join(u'\n'));
    ui::showModal(m);
}

// Puts one record per currency into the rate table, lets the user complete them and copies the
// result to `Taxas`. `PagaLinhas` must have created the table and opened the query before.
bool TelaCusto::PegaTaxasLinhas()
{
    db::Query& t = session().geral().qyTxNew;
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    for (const Selecionado& s : Selecionados) {
        // Keeps one record per currency: rows in currencies 2, 2 and 5 lead to two records and so
        // to two rates.
        if (t.locate(u"Ntp_Moeda"_s, {s.moeda}))
            continue;
        t.append();
        t.fieldByName(u"Ntp_Moeda"_s).setAsInteger(s.moeda);
        t.fieldByName(u"Ntp_Data"_s).setAsDate(c.HojeServidor);
        // The local currency starts with the rate 1; for the others the rate is left unset.
        if (PegaSiglaMoeda(s.moeda) == c.EdLocSigla)
            t.fieldByName(u"Ntp_Taxa"_s).setAsFloat(1);
        t.post();
    }
    // Opened again with a join, so the dialog has the currency's sign and name. The outer join
    // keeps a record whose currency is not in `A_Moeda`.
    t.close();
    t.SQL = QStringList{u"SELECT Ntp_Data, Ntp_Taxa, Ntp_Moeda, Mo_Sigla, Mo_Nome"_s,
                        u"from "_s + layoutTaxas().engineName(), u"LEFT OUTER JOIN A_Moeda ON Ntp_Moeda = Mo_Codigo"_s};
    t.open();
    t.first();
    {
        TF_CustoTxPgto_New d(this);
        ui::showModal(d);
    }
    // Only "erro" stops the payment; any other answer goes on with the rates as they now stand in
    // the table.
    Parar = RetornoTxPgtoNew;
    if (Parar == u"erro"_s)
        return false;
    Taxas.clear();
    for (t.first(); !t.eof(); t.next())
        Taxas.insert(t.fieldByName(u"Ntp_Moeda"_s).asInteger(),
                     {t.fieldByName(u"Ntp_Taxa"_s).asFloat(), t.fieldByName(u"Ntp_Data"_s).asDate()});
    return true;
}

// Marks each selected row as paid and returns the first one refused, or nothing when all went
// through. It commits nothing itself: rows marked before the refused one are undone only by the
// caller's transaction.
std::optional<TelaCusto::Selecionado> TelaCusto::PagaSelecionados(const QString& tabela)
{
    PegaDataServidor();
    db::Connection& conn = session().connection();
    // The payment currency written is the local one, since the amount has been converted by the
    // rate.
    const int local =
        conn.scalar(u"SELECT Mo_Codigo from A_Moeda\nwhere Mo_Local = :ppMD"_s, {{u"ppMD"_s, true}}).toInt();
    const TF_Constantes& c = session().constantes();
    const QString& px = fontes_.prefixoLinhas;
    // The table and the prefix come from the screen, never from input. A row
    // is paid only while it has no payment date, whatever the grid showed.
    db::Mark marca;
    marca.table = tabela;
    marca.sets = u"%1_PgtoValor  = :ppPgVL,\n"
                 u"%1_PgtoMoeda  = :ppPgMD,\n"
                 u"%1_PgtoTaxa   = :ppPgTX,\n"
                 u"%1_PgtoData   = :ppPgDT,\n"
                 u"%1_PgtoHora   = :ppPgHR,\n"
                 u"%1_PgtoUsu    = :ppPgUS"_s.arg(px);
    // The date condition makes check and update one statement, so two workstations can't both pay
    // the same row.
    marca.where = u"%1_Codigo = :ppCod AND "_s.arg(px) + db::dateEmptySql(px + u"_PgtoData"_s, u"ppVazia"_s);
    for (const Selecionado& s : Selecionados) {
        const QPair<double, QDate> taxa = Taxas.value(s.moeda);
        // Only the parameters change from row to row. The amount is rounded by `reaisLinha`, the
        // same rule that produced `gravado`, so a bank total taken from it matches the rows.
        marca.params = {{u"ppPgVL"_s, reaisLinha(s.valor, taxa.first)},
                        {u"ppPgMD"_s, local},
                        {u"ppPgTX"_s, taxa.first},
                        {u"ppPgDT"_s, taxa.second},
                        {u"ppPgHR"_s, c.AgoraServidor},
                        {u"ppPgUS"_s, c.ENome},
                        {u"ppCod"_s, s.codigo},
                        {u"ppVazia"_s, db::emptyDate()}};
        try {
            GravaMarca(conn, marca);
        } catch (const db::MarkRefused&) {
            return s;
        }
    }
    return std::nullopt;
}

// Removes the payment of the current row after a question. False means it was refused or declined;
// true means the update was tried, even if another workstation's change made it fail, in which
// case the message is shown here.
bool TelaCusto::CancelaPagamentoLinha(const QString& tabela, const std::function<bool()>& travas)
{
    db::Query& q = Linhas();
    // Used twice: as the refusal for a row without payment, and as the text handed to the mark for
    // when no row matches.
    const QString semPagamento = Tr(u"Não tem"_s) + u" "_s + Tr(u"Pagamento"_s);
    QString recusa;
    if (!q.active())
        recusa = textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado");
    else if (!LinhasNavegando())
        recusa = textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir.");
    else if (LinhasSelecionadas().size() > 1)
        recusa = somenteUmConceito();
    else if (CampoLinha("PgtoData").asDate().isNull())
        recusa = semPagamento;
    if (!recusa.isEmpty()) {
        Informa(recusa);
        return false;
    }
    if (travas && !travas())
        return false;
    // The date is read before the question and reused in the WHERE clause, so the update hits
    // exactly the payment the user saw.
    const QDate pago = CampoLinha("PgtoData").asDate();
    const QString pergunta = Tr(u"Pagamento"_s) + u" - "_s + CampoLinha("Nome").asString() + u"  "_s
                             + text::formatDate(pago) + u"\r\r"_s + Tr(u"Deseja Cancelar?"_s);
    if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) != ui::mrYes)
        return false;
    // Only the payment the question showed is cleared: one another
    // workstation cleared, or cleared and made again, meanwhile stays.
    const QString& px = fontes_.prefixoLinhas;
    QStringList limpa;
    // The same six columns that `PagaSelecionados` writes. A payment column added there must be
    // added here, or it would outlive the cancelled payment.
    for (const char* campo : {"PgtoValor", "PgtoMoeda", "PgtoTaxa", "PgtoData", "PgtoHora", "PgtoUsu"})
        limpa << px + u"_"_s + QLatin1String(campo) + u" = NULL"_s;
    const db::Mark marca{tabela, limpa.join(u", "_s), u"%1_Codigo = :ppCod AND %1_PgtoData = :ppPago"_s.arg(px),
                         {{u"ppCod"_s, CampoLinha("Codigo").asInteger()}, {u"ppPago"_s, pago}}, 1, semPagamento};
    QString recusada;
    {
        db::Transaction unidade(session().connection());
        try {
            GravaMarca(session().connection(), marca);
            unidade.commit();
        } catch (const db::MarkRefused& e) {
            // Only the text is kept here; it is shown after the transaction has ended and the rows
            // are read again.
            recusada = e.message();
        }
    }
    // Done on success and on refusal alike, because in both cases the grid shows a payment that
    // may no longer be there.
    ReabreLinhas();
    if (!recusada.isEmpty())
        Informa(recusada);
    return true;
}

} // namespace custo
