#pragma once
// The period report frame: a filter screen, its list and its Excel options,
// built once and configured by each report through a `relatorio::Descricao`
// (its kind word, date kinds, options with their lookups, further filter
// groups, branch column, orders, list columns and count word, how a row opens
// its process, its Excel columns with their titles and cell conventions, the
// "Todos" set and the heads it allows). A report adds only its description
// and, where it departs from the frame, overrides the screens' hooks.
//
// Speed is the frame's own: each run is one set-based statement read through
// the list cursor of its query; none, one or several is decided from its
// first rows and the count follows once the list shows; the export reads what
// its columns need beyond the list as its pass goes, one statement per
// complement for the keys of a batch of rows in hand.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Screens.h"
#include "periodo/RelatorioPeriodo.h"

#include <QColor>
#include <QDate>
#include <QTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
namespace db {
class DataSource;
class Query;
} // namespace db
namespace excel {
class Range;
class Sheet;
class Workbook;
} // namespace excel
namespace ui {
class DBGrid;
class DateEdit;
class RadioGroup;
} // namespace ui

namespace relatorio {

// A date kind: its radio text and the lines that compare its date with
// :DataI and :DataF (a date of another table through a sub-select). With
// `chave` set, `linhas` is a sub-select of the keys whose date is in the
// period, and the rows are reached by `chave` through db::keysInSql. A kind
// may start from a statement of its own instead of the description's base
// (same columns, same rows), for a plan its lines need. A kind without lines
// searches every date: choosing it empties and turns off the period, which
// is then not checked.
struct TipoData {
    QString texto;
    QStringList linhas;
    QString chave = {};
    QStringList base = {}; // empty: the description's base
    bool todas() const { return linhas.isEmpty(); }
};

// A filter option. A code option restricts to the record its lookup chose
// (its lines name :pp1); a free-text option matches the typed start of
// `colunaTexto` and searches without a period.
struct Opcao {
    QString texto;
    Cadastro cadastro = Cadastro::Nenhum;
    QStringList linhas;
    QString colunaTexto;
    bool livre() const { return !colunaTexto.isEmpty(); }
    // A free-text option that still searches within the period.
    bool comPeriodo = false;
    // The search runs without a value (every record, or an empty start).
    bool semValor = false;
    bool semPeriodo() const { return livre() && !comPeriodo; }
    // Only an option that filters asks for its value.
    bool precisaValor() const { return !semValor && (livre() || !linhas.isEmpty()); }
    // "relatorio": the lookup offers inactive records too.
    QString inativo;
};

// The two lines of a date kind comparing `coluna` with :DataI and :DataF.
QStringList LinhasPeriodo(const QString& coluna);
// A code option: `coluna` equal to the record its lookup chose, bound as
// `parametro` (the frame binds :pp1; a report that writes its own search
// may name another).
Opcao OpcaoCodigo(const QString& texto, Cadastro cadastro, const QString& coluna,
                  const QString& parametro = QStringLiteral("pp1"));

// A further filter group of radio items; each item adds its lines, which may
// compare a date with the empty date through :ppBr.
struct GrupoFiltro {
    QString nome;
    QString titulo;
    QStringList itens;
    int padrao = 0;
    std::vector<QStringList> linhas; // per item; an empty list adds nothing
    // A value per item bound to `parametro` when the item's lines name it.
    QString parametro;
    QStringList valores;
};

struct Ordem {
    QString texto;
    QString linha;
    // An order by `coluna` of a table the base joins by `juncao` (a "LEFT
    // OUTER JOIN" line): over a long period the list's first rows are those
    // without the joined row (which sort first, having no value), found by
    // `semJuncao`, the condition that holds for every one of them, whatever
    // their key holds (none, zero, or a row that is not there): else the
    // page would not begin the list; then those of the inner join, read in
    // the order of the column's index (MontaPesquisa). Without `semJuncao`
    // the order is sorted. Where `colunaJuncao` (below) is given, the rows
    // whose key names a row that is not there sort last instead.
    QString coluna = {};
    QString juncao = {};
    // The walk reads the joined table in the order of its index that
    // `indices` names (the column, then the table's key) and each joined
    // row's rows by the list's key: `linha` then writes the table's key (or
    // the base's column that names it) after the column, so that order is
    // the list's, and rows tied on the column are met a joined row at a time
    // instead of sorted whole. SQLite's planner, which has no statistics of
    // the rows, would read the period's date index and sort instead:
    // `indices` names the index each table of the base is read by in the
    // walk on SQLite (a table and the columns of one of its indexes), the
    // base's own table by the join's key. Without them the order is sorted
    // on SQLite.
    std::vector<std::pair<QString, QStringList>> indices = {};
    QString semJuncao = {};
    // An order by a value of a table the base does not join (a sub-select
    // of `coluna` in `linha`): `ligacao` is the join's ON line. The walk
    // joins the table itself after the base's first table and reads only
    // the base's columns, where the base is plain tables read whole.
    QString ligacao = {};
    // The order as written on SQLite too, for a list whose first rows come
    // from the column's index however long the period (none narrows it).
    bool comoEscrita = false;
    // The base's column that names the joined row and the joined table's
    // key ("Sv_CodMaster", "Mat_Codigo"): the rows without the joined row
    // are then found by their keys, from the column's index and the joined
    // table's key alone, and only they are read, whatever the period (a key
    // that names no row is found only by looking for its row, which through
    // the period would read every row of it).
    QString colunaJuncao = {};
    QString chaveJuntada = {};
};

struct ColunaGrade {
    QString campo;
    QString titulo;
    int largura = 0;
    bool data = false;
    QString formato; // a display format other than the date's
    bool centro = false; // the cells centred
    // The text colour of the cell in `row` (Query::valueAt); none: the grid's.
    std::function<QColor(db::Query&, int row)> cor = {};
};

// The cell conventions of the exports.
enum class Celula {
    Texto,        // format "@" before the value
    Simples,      // the value as text, no format
    Data,         // date mask, centred, only a set date
    Hora,         // "@", centred, "HH:NN" of a time after zero
    Inteiro,      // integer mask; 0 leaves the cell empty and unformatted
    InteiroSempre, // integer mask; 0 written too
    TresCasas,    // three decimals; the same for 0
    InteiroTexto, // integer mask set, then the value as text
    Valor,        // two-decimal mask; an amount of no cent leaves the cell empty and unformatted
};

// A stored date or time as the exports read it, whatever the engine gave;
// a date is set when it is after the empty date.
QDate DataDoValor(const QVariant& v);
QTime HoraDoValor(const QVariant& v);
bool DataPreenchida(const QVariant& v);

// The values an export row reads: the list's current row, then the
// complements read for it. With `complementares` (the fields the complements
// were read for) the row is a pass of the columns the cells declared: a field
// neither in it nor among those is a cell reading what it did not declare,
// and throws std::logic_error rather than leave the cell empty.
class LinhaExcel;

// What every row of one pass shares: the masks of its number cells and the
// fields' places in the pass's row. The cells name the same few fields on
// every row, so each name is looked up once a pass, not once a cell; a name
// is known again by its text's storage, which a kept copy holds.
class PassagemExcel {
public:
    PassagemExcel();
    const QString& mascaraInteiro() const { return inteiro_; }
    const QString& mascaraDuasCasas() const { return duasCasas_; }
    const QString& mascaraTresCasas() const { return tresCasas_; }

private:
    friend class LinhaExcel;
    struct Indice {
        QString nome; // holds the storage the name is known by
        int indice;
    };
    const Indice* achado(const QString& campo) const;
    void guarda(const QString& campo, int indice);
    QString inteiro_, duasCasas_, tresCasas_;
    std::vector<Indice> indices_;
};

class LinhaExcel {
public:
    LinhaExcel(db::Query& q, const QHash<QString, QVariant>* complemento,
               const QSet<QString>* complementares = nullptr, PassagemExcel* passagem = nullptr)
        : q_(q), comp_(complemento), complementares_(complementares), passagem_(passagem)
    {
    }
    QVariant valor(const QString& campo) const;
    QString texto(const QString& campo) const;
    db::Query& consulta() const { return q_; }
    // The pass the row belongs to; null outside an export's pass.
    const PassagemExcel* passagem() const { return passagem_; }
    // The same row with other values before the list's (a row a report
    // spreads over rows of its own), checked as this one is.
    LinhaExcel com(const QHash<QString, QVariant>* complemento) const
    {
        return LinhaExcel(q_, complemento, complementares_, passagem_);
    }

private:
    // The field's index in the row; -1 when it is not there.
    int indice(const QString& campo) const;
    db::Query& q_;
    const QHash<QString, QVariant>* comp_;
    const QSet<QString>* complementares_;
    PassagemExcel* passagem_;
};

struct CelulaExcel {
    Celula tipo = Celula::Simples;
    QString campo;
    int alinha = 0; // 0 general, 2 left, 3 centred
    // A text worked out from the row in place of the field's.
    std::function<QString(const LinhaExcel&)> calcula;
    // A cell a report writes by a rule of its own (format, value, colours),
    // in place of the convention.
    std::function<void(excel::Range&, const LinhaExcel&)> escreve;
    // The fields `calcula` or `escreve` read beyond `campo`: the export reads
    // only the fields its ticked cells name.
    QStringList le = {};
};

// A date of the row as a short text ("dd/MM/yyyy"); empty when not set.
QString DataCurta(const LinhaExcel& l, const QString& campo);

// One column box: its caption, the titles it writes and its cells. A title
// is translated when written, up to a "|" after which it stays as it is
// ("Placa| 1"); an empty title is the box's caption, translated.
struct ColunaExcel {
    QString caixa;
    QString legenda;
    QStringList titulos;
    std::vector<CelulaExcel> celulas;
    bool todos = true; // ticked and cleared by "Todos"
    // The heading cell centred.
    bool tituloCentrado = false;
    // The box's place in the grid where it is not the sheet's order (-1).
    int lugar = -1;
    // Titles of several translated words, worked out when written, in place
    // of `titulos`.
    std::function<QStringList()> calculaTitulos = {};
};

// Fields a report's export reads beyond its list, in one statement for the
// keys of a batch of the list's rows: `sql` names :lista where the keys go.
struct Complemento {
    QStringList sql;
    QString chave;   // the key column `sql` gives back
    QStringList campos;
    // The list's column whose integer values `chave` matches; empty: the
    // row's own key (Descricao::chaveLinha). A row whose value is NULL has
    // no complement.
    QString chaveLista = {};
};

class TF_RelatorioLista;

struct Descricao {
    QString titulo;      // the filter's caption
    QString tituloLista; // the list's caption
    QString contados;    // the counted things ("Houses")
    QString tipo;        // the kind word bound to :Tp
    QStringList base;    // the base statement, naming :Tp
    // PostgreSQL's base where its planner needs another shape to stay on
    // the indexes (same columns, rows and parameters); empty: `base`. A
    // first page still reads `base`, walking an order's index.
    QStringList basePostgres;
    std::vector<TipoData> datas;
    // The screen builds its own search from the kind chosen, so its kinds
    // have no lines: every kind keeps the period.
    bool datasProprias = false;
    std::vector<Opcao> opcoes;          // item 0 is "Período"
    std::vector<GrupoFiltro> grupos;    // after the branch restriction
    QString colunaFilial;               // empty: no branch restriction
    std::vector<Ordem> ordens;
    std::vector<ColunaGrade> grade;     // dates shown "dd/mm/yyyy"
    std::function<db::Query&()> consulta;
    std::function<db::DataSource&()> fonte;
    // How a row opens its process: the button, its hint and the field given.
    QString botaoAbrir = QStringLiteral("SB_House");
    QString legendaAbrir = QStringLiteral("House");
    QString dicaAbrir = QStringLiteral("Visualiza o House selecionado");
    QString campoAbrir = QStringLiteral("Mat_Codigo");
    std::function<void(QWidget*, int)> abre = AbreMaster;
    // The list shows a progress bar, for a workbook it writes itself.
    bool barraLista = false;
    // The export.
    std::vector<ColunaExcel> excel;
    std::vector<Complemento> complementos;
    // The list's row key: the complements answer for it, and every order
    // ends with it, so rows tied in an order come alike in the list and in
    // its export.
    QString chaveLinha;
    // Where the key repeats (a house's charges and items, each a row of the
    // list), the keys that tell its rows apart, written after it in every
    // order ("Adc_Codigo, Itt_Codigo").
    QString chavesDaLinha;
    bool externa = true; // the external head is offered
    // The name check runs also after a refused period, so both messages show.
    bool checaTudo = false;
    // An empty title is the box's caption as shown (a caption built when the
    // screen shows), not the description's.
    bool tituloDaCaixa = false;
    // An option without its record says "Necessário Escolher" and the
    // option's text (the frame's: "Necessário").
    bool escolher = false;
    // Columns every row carries after the ticked ones, whatever is ticked (a
    // report's figures): their titles, asked for as the sheet is written and
    // written as given, and their cells.
    std::function<QStringList()> titulosFinais;
    std::vector<CelulaExcel> finais;
    // Column A of every row written as an empty text.
    bool colunaAVazia = false;
    // An external sheet closes with the user's signature.
    bool assinatura = true;
    // The boxes in each column of the grid; 0: a third of them.
    int caixasPorColuna = 0;
    // The options screen shows the period and the count above the boxes.
    bool periodoExcel = true;
};

// The filter's choices as a search.
struct Escolha {
    int data = 0;
    QDate de;
    QDate ate;
    int opcao = 0;
    int codigo = 0;   // the record a code option chose
    QString texto;    // the typed start of a free-text option
    std::vector<int> grupos;
    bool direto = true;
    int filial = 0;
    int usuario = 0;
    int ordem = 0;
};

// Writes the search into `q` from the description's fixed lines: base, date
// kind, option, branch restriction, further groups, `proprias` (a report's
// own lines), order; every value bound.
void MontaPesquisa(const Descricao& d, const Escolha& e, db::Query& q,
                   const std::function<void(db::Query&)>& proprias = nullptr);

// The complements of `d` that read any of `campos`, for the rows of an
// export's pass over the list (forward only, its columns carrying the list's
// `chaveLinha`): as the pass reaches a row the last batch did not cover, the
// rows in hand from it on (up to `lote`) are read ahead and each complement
// runs once for their keys. What the export holds is a batch's, whatever the
// number of rows; a list of no more than `lote` rows runs one statement per
// complement. A key several rows of a complement give keeps the last read.
class ComplementosDaPassagem {
public:
    // Rows a batch covers (tests lower it to cross batches).
    static int lote;
    ComplementosDaPassagem(const Descricao& d, const QSet<QString>& campos);
    // Whether any complement is read.
    bool algum() const { return !lidos_.empty(); }
    // The complement of the current row of `passagem`; null when none
    // answers for its key.
    const QHash<QString, QVariant>* linha(db::Query& passagem);
    // The statements run so far.
    int lidas() const { return lidas_; }

private:
    void leLote(db::Query& passagem);
    const Descricao& d_;
    std::vector<const Complemento*> lidos_;
    QHash<int, QHash<QString, QVariant>> lote_;
    // The rows of the pass (by recNo) the batch covers.
    int de_ = 0, ate_ = 0;
    int chave_ = -1;
    int lidas_ = 0;
};

// The first description line: "Data" and the date kind (none for a
// free-text option), then the option's text.
QString DescricaoFiltro(const Descricao& d, const Escolha& e);

// The Excel output and the printing of report screens need right 21; the
// list's export and print buttons ask here before anything is written.
bool PermiteSaida();

// The filter screen of a period report.
class TF_RelatorioPre : public ui::Form {
    Q_OBJECT
public:
    TF_RelatorioPre(const Descricao& d, const char* nome, QWidget* owner = nullptr);
    ~TF_RelatorioPre() override;

    QScrollArea* ScrollBox1;
    QGroupBox* GroupBox1;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    ui::RadioGroup* RG_Data;
    ui::RadioGroup* RG_Opcao;
    QGroupBox* GB_Nome;
    QLineEdit* Ed_Nome;
    QToolButton* SB_Pesq;
    QLabel* L_Cod;
    ui::RadioGroup* RG_Ordenar;
    std::vector<ui::RadioGroup*> Grupos;
    QPushButton* SB_Iniciar;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    // A report whose option, lookup or search steps depart from the frame's
    // replaces the handler.
    virtual void RG_OpcaoClick();
    // A date kind without lines turns the period off; any other turns it on,
    // unless the option searches without one.
    void RG_DataClick();
    virtual void SB_PesqClick();
    virtual void SB_IniciarClick();
    void SB_FecharClick();

    Escolha Filtro() const;
    const Descricao& descricao() const { return d_; }

protected:
    // The report's list.
    virtual std::unique_ptr<TF_RelatorioLista> NovaLista() = 0;
    // The checks before a search runs, each having said why it refuses: the
    // frame's are the period (unless the option searches without one) and
    // the option's value.
    virtual bool ConfereFiltro();
    // A report's own lines, before the order.
    virtual void LinhasProprias(db::Query&) {}
    // The list's description lines for the search `e`.
    virtual void DescreveFiltro(TF_RelatorioLista& lista, const Escolha& e);
    // Writes the list's statement into `q` (the frame's: MontaPesquisa); a
    // report that builds its rows first answers false, having said why,
    // when there is nothing to list.
    virtual bool MontaLista(const Escolha& e, db::Query& q);
    // What a report hands its list beyond the frame's texts, before the search runs.
    virtual void PreparaLista(TF_RelatorioLista&, const Escolha&) {}

private:
    bool OpcaoLivre() const;
    bool DataTodas() const;
    const Descricao& d_;
};

// The list of a period report over the query its filter opened.
class TF_RelatorioLista : public ui::Form {
    Q_OBJECT
public:
    TF_RelatorioLista(const Descricao& d, const char* nome, const QString& telaExcel, QWidget* owner = nullptr);
    ~TF_RelatorioLista() override;

    ui::DBGrid* DBGrid1;
    QLabel* L_pp1;
    QLabel* L_pp2;
    QLabel* Label2;
    QLabel* L_De;
    QLabel* Label4;
    QLabel* L_Ate;
    QGroupBox* GB_Qte;
    QLabel* L_Qte;
    QLineEdit* EdQte;
    QToolButton* SB_Abrir; // named as the description says ("SB_House")
    QToolButton* SB_Excel;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    QProgressBar* ProgressBar1 = nullptr; // with the description's `barraLista`
    ui::MessageDlg MD;

    // The workbook the list's own batch last saved.
    QString ArquivoExcel;

    void FormShow() override;
    // A report whose row opening departs from the frame's replaces it.
    virtual void SB_AbrirClick();
    // The Excel options screen; a report without one writes its list here.
    virtual void SB_ExcelClick();

protected:
    const Descricao& descricao() const { return d_; }
    const QString& telaExcel() const { return telaExcel_; }
    // The export once right 21 is held: the frame's opens the options screen.
    virtual void Exporta();
    // What the options screen is given: the frame's names its fields as the
    // houses report does.
    virtual ScreenParams ParametrosExcel() const;
    // A workbook the list writes itself over its `linhas` rows (a batch, in
    // place of the options screen): `monta` fills it, the bar counts, and the
    // button, the grid and the bar come back however it ends; ArquivoExcel
    // names what was saved. The workbook streams: `monta` releases the rows
    // it has finished (excel::Sheet::release).
    void EscreveLote(int linhas, const std::function<void(excel::Workbook&)>& monta);

private:
    const Descricao& d_;
    QString telaExcel_;
};

// The Excel options of a period report: a box per column, "Todos", the
// external head, and the workbook of the list's rows.
class TF_RelatorioExcel : public ui::Form {
    Q_OBJECT
public:
    TF_RelatorioExcel(const Descricao& d, const char* nome, QWidget* owner = nullptr);

    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* EditParam1;
    QLineEdit* EditParam2;
    QGroupBox* GroupBox2;
    QCheckBox* CB_TodosCampos;
    QGroupBox* GroupBox7;
    QCheckBox* CB_Externo;
    QToolButton* SB_Excel;
    QToolButton* SB_Fechar;
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    // The workbook the last export saved.
    QString ArquivoExcel;
    // The columns the last export read of the list's rows; empty when it
    // read them whole (a statement whose select list it cannot narrow).
    QStringList ColunasLidas;
    // The statements the last export ran besides its pass over the list.
    int Consultas = 0;

    // The box of column `nome`.
    QCheckBox* Caixa(const QString& nome) const;
    // The boxes in the sheet's order.
    const std::vector<QCheckBox*>& Caixas() const { return caixas_; }

    void CB_TodosCamposClick();
    void SB_ExcelClick();

    // Writes the shared head (internal or external, `planilha::`), the
    // titles, one row per list row and the finish.
    void MontaPlanilha(excel::Sheet& s);

protected:
    // Sets the members of the column boxes, given in the sheet's order.
    void NomeiaCaixas(std::initializer_list<QCheckBox**> membros);
    // The period, the count and the description lines under the names the
    // results lists fill ("L_De", "L_Ate", "L_Qte", "Ed_pp1", "Ed_pp2").
    void NomeiaPeriodo(QLabel*& de, QLabel*& ate, QLabel*& qte, QLineEdit*& pp1, QLineEdit*& pp2);
    // The sheet's title line: the caption, the period and the count as the
    // frame words them; a report that words it otherwise replaces it.
    virtual QString TituloPlanilha() const;
    // A workbook laid out otherwise than the shared period head replaces
    // these; each default is the frame's own.
    // The checks before anything is written, each having said why it
    // refuses (the frame's: none).
    virtual bool ConfereColunas() { return true; }
    // The rows the progress bar counts (the frame's: the count in Label2).
    virtual int LinhasContadas() const;
    // The rows above the titles; answers the titles' row (the frame's: the
    // shared head, internal or external).
    virtual int EscreveTopo(excel::Sheet& s, bool externa);
    // The titles' look once written up to `ultimaColuna`.
    virtual void EstilizaTitulos(excel::Sheet& s, bool externa, int linhaTitulos, int ultimaColuna);
    // What the head above the titles' row still gets once the titles are
    // styled: the rows then leave for the file as they are written, so
    // nothing changes the head after this (the frame's: the shared head's
    // finish, planilha::FechaCabecalho).
    virtual void FechaCabecalho(excel::Sheet& s, bool externa, int linhaTitulos);
    // A written row's look (the frame's: an external sheet's borders).
    virtual void FechaLinha(excel::Sheet& s, bool externa, int linha, int ultimaColuna);
    // The finish after the last row written, below it and over the whole
    // columns (the frame's fits the columns, and signs an external sheet).
    virtual void FechaPlanilha(excel::Sheet& s, bool externa, int linhaTitulos, int ultimaLinha);
    // A report's own columns after the description's: the fields of the
    // complements they read, their titles from the column after `coluna`
    // (answers the last written; what their cells need is read here, once),
    // and their cells of one list row (answers the sheet row the list row
    // ends on, for a row that spreads over rows below).
    virtual QSet<QString> CamposProprios() const { return {}; }
    virtual int TitulosProprios(excel::Sheet&, int /*linhaTitulos*/, int coluna) { return coluna; }
    virtual int CelulasProprias(excel::Sheet&, int linha, int /*coluna*/, const LinhaExcel&) { return linha; }
    // A list row that spreads over sheet rows of its own (a master's houses):
    // the export's pass `lista`, given before the titles, over whose rows
    // what those rows need beyond the list is read batch by batch as they
    // come (relatorio::LotesDaPassagem; each statement counted in
    // Consultas), and the fields they give their cells, which the pass does
    // not ask the list for.
    virtual void LeProprios(db::Query& /*lista*/) {}
    virtual QSet<QString> CamposDasLinhas() const { return {}; }
    // The sheet rows of one list row, after row `linha`; answers the last
    // written, and the rows up to it are final (they leave for the file). The frame's writes one row of the ticked and the trailing
    // cells, then the report's own; a report that spreads the row writes
    // each of its rows through EscreveCelulas.
    virtual int EscreveLinhas(excel::Sheet& s, bool externa, int linha, const LinhaExcel& valores);
    // The ticked columns' and the trailing cells of sheet row `linha`;
    // answers the last column written.
    int EscreveCelulas(excel::Sheet& s, int linha, const LinhaExcel& valores) const;
    // Once the export is over and the screen given back, however it ended.
    virtual void ExportacaoConcluida() {}

private:
    const Descricao& d_;
    std::vector<QCheckBox*> caixas_;
    // The columns ticked for the export under way.
    std::vector<const ColunaExcel*> marcadas_;
};

} // namespace relatorio
