#pragma once
// The ranking: the processes of one kind ("truck", "desp", "serv") of a range
// of whole months (at most 24), counted per client, origin, destination,
// agent or seller. The filter TF_RankingPre builds the session's tmp_Ranking
// on the server in one statement (the count and the group column), opens the
// listing TDM_Relat.qyRank over it on the session's connection (it lists a
// temporary table) and hands it to the grid TF_Ranking, which totals it and,
// under right 21, writes the month-by-month sheet, streamed: for each batch
// of the listing's rows, the month values of its groups come from one
// statement grouped by group and month, the first and last process dates
// from one statement grouped by group. The table is dropped before each
// build and after the grid closes.
//
// The right test, the export's hand-over of its button, grid and bar and the
// workbook writing are the period report frame's (periodo/RelatorioFrame.h,
// platform/excel/ListExport.h).
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolButton;
namespace db { class Query; }
namespace excel { class Sheet; }
namespace ui {
class DBGrid;
class DateEdit;
class RadioGroup;
} // namespace ui

namespace ranking {

// The groupings, in the order of RG_Ranking.
enum Agrupa { Cliente = 0, Origem, Destino, Agente, Vendedor };
// The monthly values, in the order of RG_Tipo.
enum Tipo { Quantidade = 0, PesoBruto, Cubagem };

constexpr int kMaxMeses = 24;

// The whole months from month `mes1` of `ano1` to month `mes2` of `ano2`,
// both counted; an end before the start gives 0 or less.
int CalculaMeses(int mes1, int ano1, int mes2, int ano2);
// The first day of the start month and the last day of the end month.
QDate InicioPeriodo(int mes, int ano);
QDate FimPeriodo(int mes, int ano);

// The 24 month labels ("MM/yyyy") from `mes`/`ano` on, the first `meses`
// filled and the rest empty.
QStringList MontaMeses(int mes, int ano, int meses);

// The source column a grouping counts by for the kind `tipo`; for trucking
// destinations, the port of the house's destination row.
QString ColunaGrupo(int agrupa, const QString& tipo);

// The statements that build tmp_Ranking for the engine (one on SQLite; on
// PostgreSQL the empty table from the select, then its rows), the values of
// the one that names them.
QStringList ComandosRanking(int agrupa, const QString& tipo, db::Engine engine);
db::ParamList ValoresRanking(const QString& tipo, const QDate& de, const QDate& ate);
// The month values of the groups `grupos` (a sub-select or a list of codes:
// count, weight and cubage per group and month index) and their values; the
// first and last dates of those groups.
QString SqlValoresMes(int agrupa, const QString& tipo, int meses, const QString& grupos);
db::ParamList ValoresMes(const QString& tipo, const QDate& de, int meses);
QString SqlDatasGrupo(int agrupa, const QString& tipo, const QString& grupos);
// Every group of tmp_Ranking, for `grupos` above.
QString GruposDoRanking(int agrupa, const QString& tipo);

// Drops tmp_Ranking when it exists.
void ApagaRanking();
// Drops and builds tmp_Ranking: per group of `agrupa`, the processes of kind
// `tipo` dated from `de` to `ate`.
void MontaRanking(int agrupa, const QString& tipo, const QDate& de, const QDate& ate);
// Gives `q` the listing of tmp_Ranking (QteBL, CodCli, Nome and for the
// client grouping VendExp, CustExp, VendImp, CustImp), by count (ordem 0,
// largest first) or by the group's name (1).
void EscreveListagem(db::Query& q, int agrupa, const QString& tipo, int ordem);

// The number of groups and the sum of their counts, in one statement.
struct Totais {
    int grupos = 0;
    qint64 soma = 0;
};
Totais SomaRanking();

// What the monthly sheet writes per group beyond the listing, read for the
// groups of each batch of the export's pass over the listing.
struct Valores {
    QDate primeira, ultima;     // over every process of the group's code
    std::vector<double> meses;  // per month of the period: count, weight or cubage
};
using ValoresGrupos = QHash<qint64, Valores>;
// The month values (one statement grouped by group and month) and the first
// and last dates (one statement grouped by group) of the groups whose codes
// are `grupos`; a group without a code has none.
ValoresGrupos LeValores(int agrupa, const QString& tipo, int valor, const QDate& de, int meses,
                        const QStringList& grupos);

} // namespace ranking

// The grid of the ranking over TDM_Relat.qyRank.
class TF_Ranking : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Ranking(QWidget* owner = nullptr);
    ~TF_Ranking() override;

    QLabel* Label1;
    QLabel* L_De;
    QLabel* Label4;
    QLabel* L_Ate;
    QLabel* Label2;
    QLabel* L_Rank;
    QLabel* L_Meses;
    QLabel* Label3;
    QLineEdit* EdMesIni;
    QLineEdit* EdAnoIni;
    QLineEdit* EdIntRank;
    QLineEdit* EdIntTipo;
    QLineEdit* Ed_Pai;
    ui::DBGrid* DBGrid1;
    QToolButton* SB_Totais;
    QToolButton* SB_Excel;
    QToolButton* SB_Fechar;
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    // The workbook the last export saved.
    QString ArquivoExcel;

    // The title of the grid's second column (the grouping's text).
    QString TituloGrupo() const;
    void DefineTituloGrupo(const QString& titulo);

    ranking::Totais SomaTotais();
    void SB_TotaisClick();
    void SB_ExcelClick();
    void GeraPlanilhaMensal(excel::Sheet& s);

private:
    ranking::Totais totais_;
};

// The filter of the ranking.
class TF_RankingPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_RankingPre(QWidget* owner = nullptr);
    ~TF_RankingPre() override;

    QLineEdit* Ed_Pai;
    QGroupBox* GB_Periodo;
    QComboBox* CB_Inicio;
    QSpinBox* SE_Inicio;
    QComboBox* CB_Final;
    QSpinBox* SE_Final;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QGroupBox* GB_Meses;
    QLabel* pMes;
    QLabel* Label1;
    ui::RadioGroup* RG_Ranking;
    ui::RadioGroup* RG_Tipo;
    ui::RadioGroup* RG_Ordenar;
    QPushButton* SB_Iniciar;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void PeriodoInicial();
    void LegendasPeriodo();
    // The dates and the month count from the four period boxes.
    void CalculaMeses();
    void SE_InicioChange();
    void RG_RankingClick();
    void SB_IniciarClick();

    int Meses() const;

private:
    void MostraRanking();
};

// Registers the filter the dispatcher opens by name.
void registraTelasRanking();
