#pragma once
// What the two cost screens (a trucking master's and a process's) share: the
// fourteen slots spread over three pages, the page of the open-ended cost
// rows with its counters, and the small rules both apply the same way (the
// entry stamp, the suggested currency and side, the picks, the check of a
// row). Each screen keeps its own order of checks and its own rights.
#include "data/Slots.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QStatusBar;
class QLabel;
class QTabWidget;
class QToolButton;
class QWidget;
namespace db {
class DataSource;
class Field;
class Query;
} // namespace db
namespace ui {
class DBComboBox;
class DBEdit;
class DBGrid;
class DBLookupCombo;
class DBMemo;
class DBNavigator;
class MessageDlg;
} // namespace ui

namespace custo {

// The controls of one slot, spread over the first three pages.
struct Slot {
    ui::DBEdit* DBEditNomeTx;
    QToolButton* SB_PegaCodTx;
    ui::DBEdit* DBETx; // value in the slot's currency
    ui::DBLookupCombo* DBMoeda;
    ui::DBEdit* DBEditFoNom;
    QToolButton* SB_Tx; // supplier
    ui::DBComboBox* DBComboBox; // side
    ui::DBComboBox* DBCBStatus;
    ui::DBEdit* DBEReais;
    QCheckBox* CB_Pgto;
    ui::DBEdit* DBETaxa;
    ui::DBEdit* DBEPgtoUsu;
    ui::DBEdit* DBEPgtoDt;
    ui::DBEdit* DBEOriUsu;
    ui::DBEdit* DBEOriDt;
    ui::DBEdit* DBENrDoc;
    ui::DBEdit* DBEVencto;
    QCheckBox* CB_Canc;
    ui::DBEdit* DBECancUsu;
    ui::DBEdit* DBECancDt;
};

// What the slot pages hold besides the slots.
struct PaginasSlots {
    QWidget* TS_Valor;
    QWidget* TS_Detalhe;
    QWidget* TS_Obs;
    QGroupBox* GB_Pgto;
    QLabel* L_Obs;
    QGroupBox* GB_Obs;
    ui::DBMemo* DBMemoObs;
    QToolButton* SB_DetalhePgto;
};

// The handlers a slot's controls call, with the slot number.
struct AcoesSlot {
    std::function<void(int)> valorDigitado;  // the value box's text typed
    std::function<void(int)> valorDeixado;   // the value box left
    std::function<void(int)> fornecedor;     // SB_Tx<n>
    std::function<void(int)> classe;         // SB_PegaCodTx<n>
    std::function<void()> marcaPagamento;    // a click on any CB_Pgto<n>
};

// Builds the three slot pages over `fonte` (columns of `prefixo`, as
// slot::coluna names them) into `tx` (index 1..14) and `p`, wired to `acoes`.
// The pages are made here; the caller adds them to its page control.
void montaSlots(QWidget* tela, db::DataSource* fonte, const QString& prefixo, Slot* tx, PaginasSlots& p,
                const AcoesSlot& acoes);

// Dates "DD/MM/YYYY", values and local amounts "###,###,##0.00", rates with
// seven decimals.
void formataSlots(const Slot* tx);

// The page of the open-ended cost rows.
struct PaginaLinhas {
    ui::DBGrid* DBGrid_New;
    ui::DBNavigator* DBNav_New;
    ui::DBEdit* DBEditNomeNew;
    QToolButton* SB_TaxaNew;
    ui::DBEdit* DBEValorNew;
    ui::DBLookupCombo* DBMoedaNew;
    ui::DBComboBox* DBCBPpCcNew;
    ui::DBComboBox* DBCBStatusNew;
    ui::DBEdit* DBEForneNew;
    QToolButton* SB_ForneNew;
    ui::DBMemo* DBMemoObsNew;
    ui::DBEdit* DBEResultado;
    ui::DBEdit* DBEPgtoTaxaNew;
    ui::DBEdit* DBEPgtoDataNew;
    ui::DBEdit* DBEPgtoUsuNew;
    ui::DBEdit* DBEPgtoValorNew;
    ui::DBEdit* DBEMdPgtNew;
    QLabel* L_TT;
    QLabel* L_AB;
    QLabel* L_PG;
    QLabel* L_CC;
    QLabel* L_PP;
    QToolButton* SB_Pagar;
    QToolButton* SB_DelPgto;
};

// The object names of the page's buttons that differ between the screens.
struct NomesLinhas {
    const char* fornecedor;
    const char* pagar;
    const char* cancelaPagamento;
    const char* tituloSigla; // the title of the two currency-symbol columns
};

// Builds the rows page `aba` over `fonte` (columns `<prefixo>_Nome`, ...).
void montaLinhas(QWidget* aba, db::DataSource* fonte, const QString& prefixo, const NomesLinhas& nomes,
                 PaginaLinhas& p);

// The rows of one owner, counted by one statement.
struct Contagem {
    int total = 0;
    int abertas = 0; // no payment date
    int collect = 0;
    int prepaid = 0;
    int pagas() const { return total - abertas; }
};
// `tabela` with columns of `prefixo`; the owner's column `<prefixo>_<dono>`.
Contagem contaLinhas(const QString& tabela, const QString& prefixo, const QString& dono, int codigo);

// The tab caption ("Outros Conceitos (n)", between ">> " and " <<" when there
// are rows) and the five counters.
void mostraContagem(QTabWidget* paginas, QWidget* aba, const PaginaLinhas& p, const Contagem& c);

// The first thing a row lacks before it is posted ("Necessário Nome" for a
// missing class, then value, currency and side), or empty.
QString faltaNaLinha(db::Query& q, const QString& prefixo);

// "Selecionar somente 1 Conceito".
QString somenteUmConceito();

// The local amount of a paid slot: 100 times the value times the rate taken
// to a whole number as the database server rounds (halves away from zero),
// divided by 100 (10.125 at rate 1 -> 10.13).
double reaisSlot(double valor, double taxa);
// The local amount of a paid row: value times rate taken to cents, halves to
// the even cent (0.125 -> 0.12, 0.375 -> 0.38).
double reaisLinha(double valor, double taxa);

// The entry stamp of a slot whose value is typed: the user and the login date,
// not today's, so a session that runs past midnight keeps it.
void marcaOrigem(db::Field usuario, db::Field data);

// A value without currency gets the local one; without side, "COLLECT" for an
// import and "PREPAID" for any other kind, the empty kind included.
void sugereMoedaLado(db::Field moeda, db::Field lado, const QString& expImp);

// The supplier lookup and the charge-class pick of a slot or a row: while
// `navegando` they say "Tabela no modo Visualizar." and change nothing; a
// choice fills the code and the name.
void pegaFornecedor(QWidget* tela, ui::MessageDlg& md, bool navegando, db::Field codigo, db::Field nome);
void pegaClasse(QWidget* tela, ui::MessageDlg& md, bool navegando, db::Field nome, db::Field codigo);

// The page `de` of `paginas` is left while its rows are inserted or edited:
// the page goes back, "Conceito - Tabela no Modo Editar ou Incluir." is told
// and true returned.
bool recusaSaidaLinhas(QTabWidget* paginas, int de, QWidget* aba, bool editando, ui::MessageDlg& md);


// What both cost screens are made of: the tool bar's edit, save, cancel,
// calendar, calculator and close buttons, the four pages over the slot query
// and the rows query, and the status bar; with the steps they take alike.
struct FontesCusto {
    db::DataSource* fonteSlots;
    QString prefixoSlots;     // "Cum", "Cus"
    const QString* modoSlots; // the data module's mode text of the slots
    db::DataSource* fonteLinhas;
    QString prefixoLinhas; // "Cmn", "Csn"
    NomesLinhas nomes;
};

class TelaCusto : public ui::Form, public PaginaLinhas {
    Q_OBJECT
public:
    TelaCusto(QWidget* owner, const char* nome, const FontesCusto& fontes);
    ~TelaCusto() override;

    static constexpr int Slots = slot::Count;
    // Index 1..14, as the slot columns are numbered.
    Slot Tx[Slots + 1] = {};

    QToolButton* SB_Editar;
    QToolButton* SB_Gravar;
    QToolButton* SB_Cancelar;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    QTabWidget* PageControl1;
    QWidget* TS_Valor;
    QWidget* TS_Detalhe;
    QWidget* TS_Obs;
    QWidget* TS_New;
    QLabel* L_Obs;
    QGroupBox* GB_Obs;
    ui::DBMemo* DBMemoObs;
    QGroupBox* GB_Pgto;
    QToolButton* SB_DetalhePgto;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    bool FormCloseQuery() override;
    virtual void SB_CancelarClick() = 0;

    // The grid's selected rows, in the order they were selected.
    QList<int> LinhasSelecionadas();

    // Set when the bank posting or a rate was given up ("Cancela", "erro").
    QString Parar;
    // The date of the last rate dialog confirmed in this save: a slot in
    // local currency, which asks no rate, is paid on it. Each save starts it
    // empty, so no date confirmed for another record, or hours before, is taken.
    QDate UltimaDataPgto;

    // The rows of the selection being paid: code, value, currency.
    struct Selecionado {
        int codigo;
        double valor;
        int moeda;
    };
    QList<Selecionado> Selecionados;
    // The rate and date of each currency in the rate table.
    QHash<int, QPair<double, QDate>> Taxas;

protected:
    // The slot controls' handlers.
    virtual void ValorDigitado(int n) = 0;
    virtual void ValorDeixado(int n) = 0;
    virtual void FornecedorSlot(int n) = 0;
    virtual void ClasseSlot(int n) = 0;
    virtual void MarcaPagamento() = 0;
    // Whose payments the bank posting writes and lists: the reference and the
    // code of the master or the process the screen shows.
    struct DonoPagamento {
        QString referencia;
        QString codigo;
    };
    virtual DonoPagamento DonoBanco() const = 0;

    // A button of the screen's own on the tool bar, before the close button.
    void AcrescentaBotao(QToolButton* b);

    db::Query& Custo() const;
    db::Query& Linhas() const;
    db::Field CampoSlot(int n, const char* campo) const;
    db::Field CampoLinha(const char* campo) const;
    // A NULL value reads 0, as the old "empty" of a number column did.
    bool SemValor(int n) const;
    bool Navegando() const;
    bool LinhasNavegando() const;

    void MostraModo();
    void MostraObservacao();
    void Informa(const QString& texto);
    void DesabilitaMarcas();
    // Every slot whose value is 0 stores it empty.
    void LimpaValoresZerados();
    // The buttons, mode and boxes of browsing, after a save or a cancel.
    void FimEdicao();
    // What a slot with a value lacks: its name ("Necessário Nome " + `tx` +
    // " " + n), its currency or its side (the translated `lado`), each of the
    // latter two followed by `separador` and the name box's text; empty when
    // nothing.
    QString FaltaNoSlot(int n, const QString& tx, const QString& lado, const QString& separador);
    // The last steps of a save: `grava` posts (false when it stopped short);
    // then the buttons of browsing and the observation mark. A post the
    // server refuses drops the pending change: the buttons then follow the
    // row back to browsing as after a save.
    void FechaGravacao(const std::function<bool()>& grava);
    // False after the error of the first thing the row lacks.
    bool ConfereLinha();
    // Counts the owner's rows into the tab and the counters; the row of
    // `codigo` becomes current (the last row when 0).
    void ContaLinhas(const QString& tabela, const QString& dono, int codigoDono, int codigo);
    // Leaving the rows page while a row is edited is refused; false then.
    bool PaginaPode(int indice);
    // The rows page's guard throws db::SilentAbort after its message.
    [[noreturn]] void Recusa(const QString& texto, int tipo);

    // ------------------------------------------------ payments
    // The rate dialog proposing "0", told `rotulo` when given: true with its
    // rate when confirmed; UltimaDataPgto takes its date, or none.
    bool PerguntaTaxa(const QString& rotulo, double* taxa);
    // 1 for the local currency; otherwise the rate dialog's rate, 0 when given up.
    double PegaTaxaSlot(int moeda);
    // Pays every ticked slot at its rate (`*taxa` follows the slot being
    // paid), its local amount by `reais`; a slot not ticked whose amount is
    // 0 has the fields `limpa` cleared. A rate given up leaves its slot
    // unpaid and ticked. False after the message of a ticked slot without
    // currency or value (its box unticked).
    bool PagaSlotsMarcados(double (*reais)(double, double), std::initializer_list<const char*> limpa, double* taxa);
    // The sum of the local amounts of the slots ticked and paid in this save.
    double TotalSlotsPagos();
    // The bank posting of `total` dated `data` (none: the zero date text),
    // captioned `titulo`; false when it was left without posting (Parar then
    // holds its answer). A total of 0 posts nothing and is true.
    bool LancaBanco(const QString& titulo, double total, const QDate& data);
    // The bank entries of the owner, only listed.
    void DetalhePagamento(const QString& titulo);
    // The ticked cancel boxes' payments cleared and stamped, after the
    // question (its two parts joined by `separador`); false when declined.
    bool CancelaPagamentosSlots(const QString& separador);

    // What a row payment needs of its screen.
    struct PagamentoLinhas {
        QString tabela;     // "S_CustoNew", "S_CustoMasterNew"
        QString viagem;     // "imp", "exp", "nac" or anything else
        QString referencia; // shown in the message list
        // The locks of the owner; false stops before anything is asked.
        std::function<bool()> travas;
        // The bank total as the sum of the amounts the rows store, not the
        // unrounded sum of value times rate.
        bool totalGravado = false;
    };
    // Checks the selection, asks one rate per currency, posts the bank entry
    // and writes the rows in one unit. True when the rows must be read again:
    // they were paid, or one of them was found paid by another workstation
    // (told, and nothing written); the caller then reopens and counts them.
    bool PagaLinhas(const PagamentoLinhas& p);
    // The current row's payment in `tabela` cleared after its question, only
    // while the row still holds the payment the question showed (otherwise
    // "Não tem Pagamento"); true when the rows were read again, the caller
    // then counts them.
    bool CancelaPagamentoLinha(const QString& tabela, const std::function<bool()>& travas);

private:
    bool ConferePagamentoLinhas(const PagamentoLinhas& p);
    // The message list of the rows that cannot be paid.
    void MostraProblemasPagamento(const PagamentoLinhas& p, const QStringList& problemas);
    // False when the rate grid was given up.
    bool PegaTaxasLinhas();
    // Writes the selected rows' payments, each only while the row has no
    // payment date; the first row refused is returned (nothing after it is
    // written) and the caller's unit is then rolled back.
    std::optional<Selecionado> PagaSelecionados(const QString& tabela);
    // After a refused payment: the row that was paid meanwhile told as the
    // selection check tells it.
    void RecusaPagamento(const PagamentoLinhas& p, int codigo);
    // The rows read again from the database, when open.
    void ReabreLinhas();

    FontesCusto fontes_;
    QHBoxLayout* topo_;
    int pagina_ = 0;
};

} // namespace custo
