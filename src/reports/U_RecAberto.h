#pragma once
// Open receipts: the trucking houses (TF_RecAbertoTruckPre) or the service and
// dispatch processes (TF_RecAbertoServPre) of a period whose charges to the
// client still wait for a receipt, on the period report frame. A search
// selects the processes, then builds the connection's table tmp_RecAberto in
// one statement on the server: the fourteen charge slots of each process
// unpivoted, the open ones kept and added per process into the buckets local,
// dollar, euro and other. The lists (TF_RecAbertoTruck, TF_RecAbertoServ) read
// that table on the session's connection, open a row's process, show the
// totals (TF_RecAbertoTruckTotal, TF_RecAbertoServTotal) and export the rows
// straight into a workbook under right 21.
#include "platform/db/Sql.h"
#include "periodo/RelatorioFrame.h"

#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QGroupBox;

namespace db { class TableLayout; }

namespace recaberto {

// A base currency: its code and symbol; code 0 and no symbol when no
// currency carries the flag.
struct Moeda {
    int codigo = 0;
    QString sigla;
};
struct MoedasBase {
    Moeda usd, eur, loc;
};

// The dollar, euro and local currencies of A_Moeda, by their flags.
MoedasBase PegaMoedasBase();

// The layout of tmp_RecAberto.
const db::TableLayout& LayoutRecAberto();

// The side a process's open charge must carry: by its kind and its master's
// direction for trucking, "PREPAID" for services and dispatch.
enum class Lado { Truck, Serv };

// Drops and recreates tmp_RecAberto and fills it from the processes `sub`
// selects (with `valores` bound): one row per process with an open charge.
// The filling statement and its values (the selection's and the base codes).
QString SqlRecAberto(const QString& sub, Lado lado);
db::ParamList ValoresRecAberto(const db::ParamList& valores, const MoedasBase& m);
void MontaRecAberto(const QString& sub, const db::ParamList& valores, Lado lado, const MoedasBase& m);

// A search: the processes `e` selects; none gives false. Otherwise the
// base currencies into `m`, the table built and `q` given the list's
// statement in the chosen order.
bool Pesquisa(const relatorio::Descricao& d, const relatorio::Escolha& e, Lado lado, db::Query& q, MoedasBase& m);

// The four sums of the table, local, dollar, euro, other, in one statement.
struct Totais {
    double loc = 0, usd = 0, eur = 0, oth = 0;
};
Totais SomaRecAberto();

// "Processo" of a receipts list: process `codigo` of kind `tipo` ("truck":
// the trucking editor on the house's master, its include button off; "serv"
// or "desp": the process editor). Code 0: "Não tem Registro selecionado"; a
// master or process that is gone: "Pesquisa em Branco."; another kind:
// nothing.
void AbreProcesso(QWidget* owner, int codigo, const QString& tipo);

// The direct export of a receipts list `l` over `q`: the button, the grid,
// the bar and the first row given back however it ends, "Erro ao gerar
// EXCEL" on a failure; `monta` writes the sheet, releasing each row once
// written (the workbook streams to its file); the saved workbook goes to
// `arquivo`.
void ExportaDireto(relatorio::TF_RelatorioLista& l, db::Query& q, QProgressBar* barra,
                   const std::function<void(excel::Sheet&)>& monta, QString& arquivo);

// The three title lines of a direct export, A1 to A3 bold and red: the
// caption, the filter line and "De: <de>  Ate: <ate>".
void TitulosDireto(excel::Sheet& s, const QString& titulo, const QString& filtro, const QString& de,
                   const QString& ate);

} // namespace recaberto

// The list of either report.
class TF_RecAbertoLista : public relatorio::TF_RelatorioLista {
    Q_OBJECT
public:
    TF_RecAbertoLista(const relatorio::Descricao& d, const char* nome, recaberto::Lado lado, QWidget* owner);

    QToolButton* SB_Book;
    QToolButton* SB_Totais;
    QLabel* Label1;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* LabFiltro;
    QProgressBar* ProgressBar1;
    // The workbook the last export saved.
    QString ArquivoExcel;

    void FormShow() override;
    void SB_BookClick() { SB_AbrirClick(); }
    void SB_TotaisClick();
    void SB_ExcelClick() { relatorio::TF_RelatorioLista::SB_ExcelClick(); }
    // The titles of the amount columns: the base symbols and "OTH $".
    void TitulosMoedas(const recaberto::MoedasBase& m);
    QString TituloColuna(int coluna) const;

    // The sheet of the direct export.
    void MontaPlanilha(excel::Sheet& s);

protected:
    void Exporta() override;

private:
    recaberto::Lado lado_;
};

class TF_RecAbertoTruck : public TF_RecAbertoLista {
    Q_OBJECT
public:
    explicit TF_RecAbertoTruck(QWidget* owner = nullptr);
};

class TF_RecAbertoServ : public TF_RecAbertoLista {
    Q_OBJECT
public:
    explicit TF_RecAbertoServ(QWidget* owner = nullptr);
};

// The totals window of either list.
class TF_RecAbertoTotal : public ui::Form {
    Q_OBJECT
public:
    TF_RecAbertoTotal(const char* nome, QWidget* owner);

    QLabel* Label5;
    QLabel* Label6;
    QLabel* L_Qte;
    QGroupBox* GB_LOC;
    QGroupBox* GB_USD;
    QGroupBox* GB_EUR;
    QGroupBox* GB_OTH;
    QLabel* pVrLOC;
    QLabel* pVrUSD;
    QLabel* pVrEUR;
    QLabel* pVrOTH;
    QToolButton* SB_Fechar;
    QToolButton* SB_Calculadora;

    void FormShow() override;
};

class TF_RecAbertoTruckTotal : public TF_RecAbertoTotal {
    Q_OBJECT
public:
    explicit TF_RecAbertoTruckTotal(QWidget* owner = nullptr) : TF_RecAbertoTotal("F_RecAbertoTruckTotal", owner) {}
};

class TF_RecAbertoServTotal : public TF_RecAbertoTotal {
    Q_OBJECT
public:
    explicit TF_RecAbertoServTotal(QWidget* owner = nullptr) : TF_RecAbertoTotal("F_RecAbertoServTotal", owner) {}
};

// The filter of either report.
class TF_RecAbertoPre : public relatorio::TF_RelatorioPre {
    Q_OBJECT
public:
    TF_RecAbertoPre(const relatorio::Descricao& d, const char* nome, recaberto::Lado lado, QWidget* owner);

    QLineEdit* EdNome;
    QToolButton* SB_Chama;
    QLabel* EdCod;
    QProgressBar* ProgressBar1;

    void SB_ChamaClick() { SB_PesqClick(); }

protected:
    bool MontaLista(const relatorio::Escolha& e, db::Query& q) override;
    TF_RecAbertoLista* lista_ = nullptr;

private:
    recaberto::Lado lado_;
};

class TF_RecAbertoTruckPre : public TF_RecAbertoPre {
    Q_OBJECT
public:
    explicit TF_RecAbertoTruckPre(QWidget* owner = nullptr);
    void FormShow() override;

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;
};

class TF_RecAbertoServPre : public TF_RecAbertoPre {
    Q_OBJECT
public:
    explicit TF_RecAbertoServPre(QWidget* owner = nullptr);

    QLabel* L_Tipo;
    ui::RadioGroup* RG_Tipo;

    void FormShow() override;

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;
};

namespace relatorio {
const Descricao& DescricaoRecAbertoTruck();
const Descricao& DescricaoRecAbertoServ();
} // namespace relatorio

// Registers the filters the dispatcher opens by name.
void registraTelasRecAberto();
