#pragma once
// The links to the sibling sea and air programs: three pickers (sea-import
// houses, air houses, sea-export bookings), each a filter screen over
// TDM_Geral.qyMostra and a list whose confirm button copies the chosen house
// into the process that TDM_Serv.qyServ holds in edit or insert state.
//
// The search and the copy are plain functions over the picker's kind, so the
// three screens share one filter and one list; the unit of each picker
// (U_Ref_HouPre.h, U_Ref_AirPre.h, U_Ref_ResPre.h) only names them.
//
// Opening: the owner creates the filter, sets Ed_Pai (the owner's kind,
// "truck", "serv" or "desp"), for air Ed_ExIm ("IMP" or "EXP"), for export
// L_Obs, shows it modally and reads EdPar ("OK" after a transfer; the
// process row is then saved and browsed).
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace db { class Query; }
namespace ui {
class DateEdit;
class DBGrid;
class RadioGroup;
} // namespace ui

namespace irma {

enum class Programa { Importacao, Aereo, Exportacao };

// How a filter item takes its value.
enum class Valor { Periodo, Parte, Referencia };

// A filter item: a party's condition is "and <coluna> = :<param>", a typed
// reference matches <coluna> by its start.
struct Filtro {
    const char* legenda;
    Valor valor;
    const char* coluna;
    const char* param;
    const char* tipo; // the lookup: a TF_ChamaPre kind word, "cliente" for the client lookup
    bool relatorio;   // "relatorio" in the lookup's EdInativo
};

const std::vector<Filtro>& filtros(Programa p);
// The order choices the list offers, by caption.
QStringList ordens(Programa p);
// The date the period means ("Data de Operação", "Chegada Avião", "Saída
// Avião" for an export air search, "Data Saída:"), untranslated.
QString nomeData(Programa p, const QString& exIm);
// Whether ValidaFiltro checks the value of item `item`, and the period.
bool valorValidado(Programa p, int item);
bool periodoValidado(Programa p, int item);

// One search as the filter's controls and its owner give it.
struct Pesquisa {
    Programa programa = Programa::Importacao;
    QString pai;          // owner kind: "truck", "serv", "desp"
    QString exIm;         // air: "IMP" or "EXP"
    int filtro = 0;       // item of RG_Filtro
    int ordem = 0;        // item of RG_Ordenar
    QDate de, ate;        // the period (ignored for a typed reference)
    QString valor;        // the typed reference
    int codigo = 0;       // the party picked through the lookup
    int origemProcesso = 0; // Sv_OrigemCod of a service or dispatch owner
    int portoMaster = 0;  // Mat_OriPortoCod of the trucking master
};

// Writes the search into `q` (closed first): select and joins, date
// condition, owner conditions, filter condition, order; the values bound.
void MontaPesquisa(db::Query& q, const Pesquisa& p);

// The chosen row re-read by its key into `q` (TDM_Geral.qyHou); false when
// the house is gone.
bool LeCasa(db::Query& q, Programa p, int chave);

// True when some process is linked to the air house `referencia`.
bool CasaJaUtilizada(const QString& referencia);

// Copies the house current in `casa` into the current row of
// TDM_Serv.qyServ (edit or insert), draws its reference where the copy
// table says so, posts it and, for a trucking owner, adds one goods line:
// all in one unit. `dono` holds the form that draws the reference.
void TransfereParaHouse(QWidget* dono, db::Query& casa, Programa p);
void TransfereParaProcesso(QWidget* dono, db::Query& casa, Programa p);

// The history lines of a cancelled link: the reference named between two
// rules, and the area and mode it had ("<area>/<mode>").
QStringList LinhasCancelamento(const QString& referencia, const QString& areaModal);

} // namespace irma

class TF_Ref_Periodo;

// The filter screen of a picker.
class TF_Ref_Pre : public ui::Form {
    Q_OBJECT
public:
    TF_Ref_Pre(irma::Programa programa, QWidget* owner);
    ~TF_Ref_Pre() override;

    const irma::Programa programa;

    QLineEdit* Ed_Pai;
    QLineEdit* EdPar;
    QLineEdit* Ed_ExIm; // air only
    QLabel* L_Obs;      // export only
    QLabel* L_Cod;
    QGroupBox* GB_Data;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    ui::RadioGroup* RG_Filtro;
    ui::RadioGroup* RG_Ordenar;
    QGroupBox* GB_Nome1;
    QLineEdit* Edit1;
    QToolButton* SB_Pesq1;
    QPushButton* SB_Iniciar;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_FiltroClick();
    void SB_Pesq1Click();
    void SB_IniciarClick();
    void SB_FecharClick();

    // The search the controls and the owner describe.
    irma::Pesquisa pesquisa() const;
    // Checks the period and the filter value; false after its message.
    bool ValidaFiltro();

private:
    QString titulo() const;
    void Periodo(bool ligado);
    void MostraPesquisaVazia();
};

// The list of the houses found, over TDM_Geral.qyMostra.
class TF_Ref_Periodo : public ui::Form {
    Q_OBJECT
public:
    TF_Ref_Periodo(irma::Programa programa, QWidget* owner);

    const irma::Programa programa;

    QLineEdit* Ed_Pai;
    QLineEdit* EdPar;
    ui::DBGrid* DBGrid1;
    QLabel* L_Pp1;
    QLabel* Label3;
    QLabel* Label5;
    QLabel* L_Pp2;
    QGroupBox* GB_Qte;
    QLabel* L_Qte;
    QToolButton* SB_Transf;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_TransfClick();
    void SB_FecharClick();
};
