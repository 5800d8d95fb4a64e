#pragma once
// The registration family. Countries, cities, ports, terminals, clients,
// suppliers, sellers, currencies, goods, packaging, drivers, vehicles,
// vehicle types and charge classes are kept through the same modal screens
// around one query of TDM_Cad1: a filter screen (search column, value, order, "Incluir"), a
// result list (locate as you type, answer, Excel) and an edit form (movement,
// navigator, stamp, mode word). The shape is built here once; a registration
// describes itself in a `Registro` and derives its three screens from
// TF_CadastroPre, TF_CadastroProcura and TF_Cadastro, adding only its own
// fields and rules. A member whose search has a shape of its own (the charge
// classes' filters and port) keeps its own filter screen and derives only the
// list and the form.
//
// Safety rules every member gets from here:
// - the SQL of a search is assembled only from the lines of its Registro
//   (fixed in the program); what the user types is always a bound parameter,
//   so a typed "%" or "_" works as a pattern character and nothing else;
// - the rights 22 (insert) and 23 (edit) guard every member that has no right
//   of its own, besides 24 (delete) and 21 (Excel);
// - a duplicate check leaves out the record itself.
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/RadioGroup.h"
#include "session/OneRowScreen.h"
#include "session/U_Msg.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;
class TF_Msg;

namespace db {
class DataSource;
class Query;
} // namespace db
namespace excel {
class Sheet;
} // namespace excel
namespace ui {
class DBCheckBox;
class DBEdit;
class DBGrid;
} // namespace ui

namespace cadastro {

using ui::DBNavigator;
using ui::RadioGroup;

// How a search column takes its value.
enum class Valor {
    Prefixo, // typed text; the condition compares with LIKE against the text + "%"
    Codigo,  // an integer code picked through a lookup (kept in EdCod)
    Verdade, // nothing typed; the condition's parameter is true (inactive rows)
    Todos,   // nothing typed; a condition without parameter
};

struct ColunaPesquisa {
    QString item;     // the radio item ("País")
    Valor valor = Valor::Prefixo;
    QString condicao; // the program's own SQL line ("where Pais Like :Param")
    QString palavra;  // the list's locate word ("Pais"); empty: the list does not locate
    // Codigo: runs the lookup; on a choice fills the code and the name shown.
    std::function<bool(QWidget* owner, QString& codigo, QString& nome)> escolhe;
    // Prefixo: an empty value searches every row (the LIKE gets "%" alone)
    // instead of asking for a value.
    bool aceitaVazio = false;
};

struct Ordem {
    QString item;  // the radio item ("País")
    QString linha; // "Order by Pais"
    QString palavra = QString(); // the list's locate word for this order; empty: the search column's
};

// How many rows a search counts before it decides: up to the third (the list
// shows no count) or all of them (the list shows the count in L_Qte).
enum class Contagem { AteTres, Total };
// Whether the query stays open after a search (until the next one, the answer
// "Abort" or the end of the filter) or is closed at the end of every search.
enum class VidaConsulta { AteProximaPesquisa, CadaPesquisa };

struct ColunaLista {
    QString campo;
    QString titulo;
    int largura = 0;
    bool centrado = false;
    QString formato = QString(); // the grid's display format (DBEdit::setDisplayFormat); empty: none
};

struct ColunaExcel {
    QString campo;        // empty: every row receives `constante`
    QString titulo;       // translated when written, unless `traduz` is false
    QString formato;      // empty: text ("@"); otherwise a number format of the Portuguese form
    int alinhamento = 0;  // 0 none; 2 left, 3 centred, 4 right
    bool traduz = true;
    QString seVerdade = QString(); // non-empty: a boolean column, this text when true and an empty cell otherwise
    QString constante = QString(); // the text of a column without field
    bool numero = false; // written as a number even when `formato` is empty (Excel's own format)
};

struct Obrigatorio {
    QString campo;
    QString rotulo;   // "Necessário" + " " + rotulo
    QString controle; // objectName of the edit that receives the focus; empty: none
};

enum class Momento { SaidaDoCampo, Gravacao };

struct Duplicidade {
    QString campo;    // the column compared ("Pais")
    QString controle; // objectName of the edit whose exit runs it
    QStringList mensagem{QStringLiteral("Este Nome já Existe.")}; // words, each translated, joined with " "
    Momento momento = Momento::SaidaDoCampo;
    bool cancela = true; // false: a warning, the change goes on
};

struct Dependente {
    QStringList sql;   // a count "cont" of the rows holding the code
    QString parametro; // the parameter receiving the record's code (every occurrence)
    QStringList mensagem; // words, each translated, joined with " "
};

// The usual dependant: "SELECT COUNT(1)cont from <tabela>", "where <condicao>"
// with the record's code in :ppA.
Dependente contaPorCodigo(const char* tabela, const char* condicao, const char* mensagem);

// Rights tested by the family; an empty code is not tested.
struct Direitos {
    QString incluir = QStringLiteral("22");
    QString editar = QStringLiteral("23");
    QString excluir = QStringLiteral("24");
    QString excel = QStringLiteral("21");
    QString qualquerBotao;                // tested before every navigator button (charge classes: 34)
    bool excluirDepoisDosDependentes = false; // sellers count their dependants before the right
};

struct Registro {
    // Data: the query and data source of TDM_Cad1 and its mode text.
    db::Query* consulta = nullptr;
    db::DataSource* fonte = nullptr;
    const QString* modo = nullptr;
    QString tabela;        // "Bandeira"
    QString chave;         // "Codigo"
    QStringList selecao;   // "SELECT * from Bandeira"
    QString campoNome;     // "Pais"
    QString controleNome;  // objectName of the name edit, whose text the refusals quote

    // Record stamp and its display formats.
    QString usuario, data, hora;
    QString formatoData, formatoHora;

    // Filter.
    QString tituloPesquisar = QStringLiteral("Pesquisar:");
    QString tituloOrdenar = QStringLiteral("Ordenar:");
    std::vector<ColunaPesquisa> pesquisa;
    int pesquisaInicial = 0;
    std::vector<Ordem> ordens;
    int ordemInicial = 0;
    QString ordemFixa; // the order line when there is no choice
    Contagem contagem = Contagem::AteTres;
    bool listaSempre = false; // a single hit is also shown in the list
    VidaConsulta vida = VidaConsulta::AteProximaPesquisa;
    bool incluirInsere = true; // "Incluir" starts the new row itself
    QString separadorPesquisa = QStringLiteral(":  ");
    QString separadorOrdem = QStringLiteral(":  ");

    // List.
    std::vector<ColunaLista> lista;
    std::vector<std::pair<QString, QString>> localiza; // locate word -> column
    bool localizaIgnoraCaixa = true;
    QString respostaFecha = QStringLiteral("Abort");
    // The list closed without a choice closes the query too; false: the hits
    // stay open until the next search or the end of the filter (clients).
    bool desistirFechaConsulta = true;
    QString respostaConfirma; // what Confirmar leaves in Editparam ("OK" for cities)
    std::vector<ColunaExcel> excel;
    int excelColunaTitulo = 1;   // the column of the caption in row 1
    int excelUltimaColuna = 24;  // the headers are styled and the columns fitted up to it (X)
    QString excelTitulo;         // the title in row 1, translated; empty: the list's caption
    bool excelVoltaAoInicio = true; // after the export the query returns to its first row (else stays on its last)
    // The list's caption, set when it is shown: each word translated, joined
    // with the separator ("Tipo Veículo" + " - " + "Procura"); empty: the design caption.
    QStringList tituloLista;
    // A list whose Excel button opens an option screen of its own (the fleet
    // lists): after the right and the count of every row, this opens it with
    // the list as owner and the count.
    std::function<void(QWidget* lista, int linhas)> telaExcel;
    QString separadorTitulo = QStringLiteral(" - ");
    // A list that only moves the query of the form that opened it: no answer,
    // no search labels, no close button beside Confirmar.
    bool listaSoLocaliza = false;

    // Edit form.
    std::vector<Obrigatorio> obrigatorios;
    std::vector<Duplicidade> duplicidades;
    std::vector<Dependente> dependentes;
    QString rodapeRecusa = QStringLiteral("Operação será Cancelada.");
    Direitos direitos;
    bool perguntaExclusao = true;   // "DESEJA REALMENTE EXCLUIR ?"
    bool navegadorConfirma = false; // the navigator's own question follows
    QList<DBNavigator::Button> botoes = {DBNavigator::nbInsert, DBNavigator::nbDelete, DBNavigator::nbEdit,
                                         DBNavigator::nbPost, DBNavigator::nbCancel};
    QString chaveHistorico; // unit key of the change history; empty: none
    // The record is a client: its changes go to the client history
    // (GravaAlteracaoCliente / MostraAlteracoesCliente), not the files' one.
    bool historicoCliente = false;
    // The column naming the record in its change list: the form gets the
    // button "Alteração" (SB_Change) that shows the list; empty: no button.
    QString referenciaHistorico;
    // The change list's reference is the form's caption instead (the form
    // gets the button all the same).
    bool historicoPeloTitulo = false;
    // Values every new row starts with (a new type or seller starts active).
    std::vector<std::pair<QString, QVariant>> valoresNovos;
    // The values of a new row started by the filter's "Incluir", where they
    // differ from valoresNovos (a vehicle leaves "Próprio" unanswered there).
    std::optional<std::vector<std::pair<QString, QVariant>>> valoresIncluir;
    // Edit without a saved current row is refused ("Não tem Registro
    // selecionado") instead of starting a new row.
    bool editarExigeRegistro = false;
    // The control that receives the focus after every navigator action, and
    // after Insert; empty: the focus stays.
    QString focoDepois, focoDepoisIncluir;
    // The table name of the record's contact e-mails (rows of Email): the form
    // gets the button "E-Mail" (SB_Email); empty: no button.
    QString tabelaEmail;
    // The e-mails are refused for a record not yet saved ("Não tem Registro selecionado").
    bool emailExigeRegistro = false;
    // Between the translated table word and the record's name in the e-mail
    // registry's heading.
    QString separadorEmail = QStringLiteral("  ");
    // A click on the stamp's user name shows that user's card: the group
    // "Alteração" is then enabled (its fields stay read-only).
    bool cartaoUsuario = false;

    // Entry straight into the edit form (ports, terminals, goods, packaging,
    // the agenda) instead of a filter. The form opens these lines on the query
    // when it is created (at its first row) and closes it when it ends; empty:
    // the query the caller (or the filter) prepared.
    QStringList consultaInicial;
    bool fechaAoSair = false; // the form's end closes the query (always with consultaInicial)
    // The total shown in status panel 0 from the form's creation to its first
    // navigator action: "Total Cadastrado:" + separator + the count this statement reads.
    QString contagemSql;
    QString separadorContagem = QStringLiteral(" ");
    // The search button of an entry form, which opens the member's locate list
    // while browsing; empty name: none.
    QString procuraNome; // "BB_Procura", "SB_Procura"
    QString procuraDica;
    bool calculadora = true; // the calculator button of the top panel
    bool procuraReabre = false; // the search first reopens consultaInicial at its first row
};

// A record's change list, or "Não tem Registro selecionado" for a row without
// a key (one not saved yet).
void MostraHistorico(QWidget& owner, int codigo, const QString& chave, const QString& referencia,
                     bool cliente = false);

// A Brazilian tax number in the column `campo` of the query's current row:
// without its punctuation (a CPF padded with leading zeros to 11 digits),
// formatted as NN.NNN.NNN/NNNN-NN (CNPJ) or NNN.NNN.NNN-NN (CPF) and stored
// when its length and check digits are right; otherwise `invalido` is shown
// and the column cleared. An empty column passes. False after the refusal.
bool ValidaDocumento(db::Query& q, const QString& campo, bool cpf, const QString& invalido, ui::MessageDlg& md);

// Puts the values a new row starts with into the query's current row (only
// while it is being inserted).
void PoeValores(const Registro& reg, const std::vector<std::pair<QString, QVariant>>& valores);

// A text built word by word: each word translated alone, then joined with
// `separador` ("Veículo" + " - " + "Procura").
QString TraduzPalavras(const QStringList& palavras, const QString& separador = QStringLiteral(" "));

// The message store's caption (session/U_Msg.h), as the family's members call it.
using ::textoMsg;

// A piece of the edit forms, for the forms that are built outside the family
// (the daily rates) as well: the disabled stamp group "Alteração" over the
// columns user, date and time.
QGroupBox* GrupoAlteracao(QWidget* form, db::DataSource* fonte, const QStringList& campos, const QString& formatoData,
                          const QString& formatoHora, ui::DBEdit* (&carimbo)[3]);

class TF_CadastroProcura;
class TF_Cadastro;

// ---------------------------------------------------------------- filter

class TF_CadastroPre : public ui::Form {
    Q_OBJECT
public:
    ~TF_CadastroPre() override;

    RadioGroup* RG_Pesquisar;
    RadioGroup* RG_Ordenar; // null when the order is fixed
    QGroupBox* GB_Digita;
    QLineEdit* Edit1;
    QToolButton* SB_Pega; // repeats the lookup of a code column
    QLineEdit* EdCod;     // hidden: the code picked
    QToolButton* SB_OK;
    QToolButton* SB_Incluir;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void RG_PesquisarClick();
    void SB_PegaClick();
    void SB_OKClick();
    void usaIndicePrefixo(db::Query& q, const QString& condicao, const QString& padrao);
    void SB_IncluirClick();
    void SB_FecharClick();

    // The list's answer: the edit form opens unless the list was closed.
    void ConfereRetornoProcura(TF_CadastroProcura& procura);
    // Opens the edit form on the query's current row (a member with another
    // target replaces it).
    virtual void AbreCadastro();

    const Registro& registro() const { return reg_; }

protected:
    TF_CadastroPre(Registro registro, QWidget* owner);
    // The member's list and edit form.
    virtual std::unique_ptr<TF_CadastroProcura> criaProcura() = 0;
    virtual std::unique_ptr<TF_Cadastro> criaCadastro() = 0;
    // Ends the constructor of the member's filter.
    void pronto();

private:
    void escolheCodigo();
    void fechaConsulta();
    Registro reg_;
};

// ---------------------------------------------------------------- list

class TF_CadastroProcura : public ui::Form {
    Q_OBJECT
public:
    QLabel* Label1;
    QLineEdit* Edit1;
    QToolButton* SB_Confirma;
    QToolButton* SB_Cancel;
    QToolButton* SB_Excel;
    QLabel* LabPesquisa;
    QLabel* LabOrdena;
    QGroupBox* GB_Qte;
    QLabel* L_Qte;
    ui::DBGrid* DBGrid1;
    QProgressBar* ProgressBar1;
    QLineEdit* Editparam; // hidden: locate word in, answer out
    ui::MessageDlg MD;

    void FormShow() override;
    void Edit1Change();
    // A list that answers by moving another query (ports) adds its move.
    virtual void SB_ConfirmaClick();
    virtual void SB_CancelClick();
    // A member with an export screen of its own (the fleet lists) replaces it.
    virtual void SB_ExcelClick();

    // Counts the rows for the progress bar and returns to the first row.
    int ContaRegistros();
    // Writes the list into a workbook and saves it (opened unless the
    // settings say not to); throws on failure.
    void GeraExcel();
    // The list's sheet, over a pass of its own; each row released once
    // written (on a streaming workbook it leaves for the file).
    virtual void MontaPlanilha(excel::Sheet& sheet);
    // The workbook written by the last export.
    QString ArquivoExcel;

    // Escape works as the close button.
    void reject() override;

    const Registro& registro() const { return reg_; }

protected:
    TF_CadastroProcura(Registro registro, QWidget* owner);
    void pronto();
    // The list's count in L_Qte, once its first rows show: the count reads
    // every hit.
    void MostraContagem();

private:
    Registro reg_;
};

// ---------------------------------------------------------------- edit form

class TF_Cadastro : public ui::Form {
    Q_OBJECT
public:
    QFrame* Panel1;
    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    DBNavigator* DBNavigator1;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QPushButton* BB_Fechar;
    QWidget* Conteudo; // the member's fields
    QGroupBox* GroupBox1; // "Alteração"
    ui::DBEdit* DBE_Usuario;
    ui::DBEdit* DBE_Data;
    ui::DBEdit* DBE_Hora;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    QToolButton* SB_Change;  // "Alteração": null unless the Registro names a reference
    QToolButton* SB_Email;   // "E-Mail": null unless the Registro names an e-mail table
    QToolButton* BB_Procura; // the search of an entry form: null unless the Registro names it
    ui::MessageDlg MD;

    ~TF_Cadastro() override;

    // On show: the row-dependent refresh; a member adds its own.
    void FormShow() override;
    void SB_ChangeClick();
    void SB_EmailClick();
    // The user card of the last changer (Registro::cartaoUsuario).
    void DBE_UsuarioClick();
    void BB_ProcuraClick();
    // Opens the record's contact e-mails on TDM_Cad1.qyEmail for the registry.
    void PreparaEmails();
    void SB_PrimeiroClick();
    void SB_AnteriorClick();
    void SB_ProximoClick();
    void SB_UltimoClick();
    void SB_CalendarioClick();
    void SB_CalculadoraClick();
    void BB_FecharClick();
    void DBNavigator1BeforeAction(DBNavigator::Button button);
    void DBNavigator1Click(DBNavigator::Button button);
    // True when the form may close (answers the pending-change question).
    bool FormCloseQuery() override;

    // The delete guard: right, the member's refusals, the dependants and the
    // confirmation; throws db::SilentAbort to stop the delete.
    virtual void ConfereExclusao();

    // The exit check of a field (a duplicate check of the Registro); a
    // member with a check of its own extends it.
    virtual void SaidaDoCampo(const QString& controle);

    // Writes the mode text into status panel 1.
    void MostraModo();

    const Registro& registro() const { return reg_; }
    db::Query& consulta() const { return *reg_.consulta; }

protected:
    TF_Cadastro(Registro registro, QWidget* owner);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Ends the constructor of the member's form.
    void pronto();

    // What depends on the current row (a flag, a country); after every
    // movement, every navigator action and on show.
    virtual void AtualizaRegistro() {}
    // The member's own checks before a save, after the required fields;
    // return false to stop the save.
    virtual bool ConfereGravacao() { return true; }
    // The member's own work after a navigator action.
    virtual void DepoisDaAcao(DBNavigator::Button) {}
    // The member's own refusals before a navigator action (a record that
    // cannot be edited), after the focus left the field; stop with Recusa.
    virtual void AntesDaAcao(DBNavigator::Button) {}
    // The locate list of an entry form's search button.
    virtual std::unique_ptr<TF_CadastroProcura> criaProcura() { return nullptr; }
    // What the search button of an entry form does while browsing: the
    // member's locate list on the form's query (a member with a search of its
    // own, such as an order chooser, replaces it). The row-dependent refresh
    // follows.
    virtual void Pesquisa();
    // A reminder shown when a box (INATIVO) is clicked while the record is
    // being changed: the words translated, joined with `separador`; only in
    // edit state unless `tambemIncluindo`.
    void AvisaSeAlterando(const QStringList& palavras, const QString& separador, bool tambemIncluindo);

    // Pieces of the delete guard, for members that order them their own way.
    void ConfereDireitoExclusao();
    void ConfereDependentes();
    void ConfirmaExclusao();
    // Tests the given required fields in order, as the save does with the
    // Registro's own; false after the message.
    bool ConfereObrigatorios(const std::vector<Obrigatorio>& campos);
    // Shows a refusal and stops the action.
    [[noreturn]] void Recusa(const QString& texto);

    // Moves the focus to the top panel; the field being left runs its exit
    // check first.
    void FocaPainel();
    // A field of the record in the member's area, bound to the form's data source.
    ui::DBEdit* Campo(const char* name, const char* field, int charCase = 0 /* ui::DBEdit::Normal */);
    // A tick box of the record ("INATIVO") bound to a boolean column.
    ui::DBCheckBox* Marca(const char* name, const QString& text, const char* field);
    // The member's fields in a grid of labelled rows: label, field (a null
    // label leaves the first column empty).
    void Linhas(const std::vector<std::pair<const char*, QWidget*>>& linhas);
    // A button of the member (contact e-mails, attachments, notes) placed in
    // the top panel after the calculator.
    QToolButton* AdicionaBotao(const char* name, const QString& text, const QString& hint);
    // What the record's own buttons ask first: the form browsing
    // ("Tabela no Modo Editar ou Incluir.") on a saved record ("Não tem
    // Registro selecionado"); false after the message.
    bool ConfereRegistroNavegando();
    // A picker button of the record (a country): refused while browsing
    // ("Tabela no modo Visualizar."); otherwise runs the lookup. True on a
    // choice, with its code and name.
    bool EscolheEditando(const std::function<bool(QWidget*, QString&, QString&)>& escolhe, QString& codigo,
                         QString& nome);
    // Shows a stored picture (a flag) fitted into a picture label; nothing
    // when the bytes are empty or not a picture.
    static void MostraImagem(QLabel* label, const QByteArray& bytes);
    // What the record's pick buttons ask first: the row being edited or
    // inserted ("Tabela no modo Visualizar." while browsing); false after the message.
    bool ConfereAlterando();
    // A pick button of the record: refused while browsing; on a choice in the
    // lookup of `tipo` (titled with the translated `titulo`) copies the
    // chosen row's columns into the record, as pairs (record column, lookup
    // column). True when a row was chosen.
    // `traduzTitulo` false: the caller built the title from translated words.
    bool EscolheNaConsulta(const QString& tipo, const QString& titulo,
                           const std::vector<std::pair<QString, QString>>& campos, bool traduzTitulo = true);
    // The code of the current row (0 for a new row).
    int CodigoAtual() const;
    bool Navegando() const;

private:
    bool ConfereObrigatorios();
    bool ConfereDuplicidade(const Duplicidade& d);
    void Carimba();
    // Which end of the rows a movement reports when it reaches it.
    using Fim = registro::Fim;
    void Anda(const std::function<void()>& move, Fim fim);

    Registro reg_;
    QWidget* campoAtual_ = nullptr; // the watched field holding the focus
};

} // namespace cadastro
