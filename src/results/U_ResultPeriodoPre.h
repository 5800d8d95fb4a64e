#pragma once
// The filter of the trucking master results per period, in master mode
// ("Mas") or P/L mode ("PL"): the period and the date it applies to, an
// origin port, terminal or carrier, the direction and the order. The search
// goes into TDM_Truck.qyPesq, restricted to the user's branch, and its list
// TF_ResultPeriodo shows it.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
namespace db { class Query; }
namespace ui {
class DateEdit;
class RadioGroup;
} // namespace ui

// The search as the filter's choices give it.
struct FiltroResultado {
    enum Data { Inclusao, SaidaEfetiva, Todas };
    enum Opcao { Periodo, Origem, Terminal, Transportadora };
    enum Ordem { Referencia, OrigemNome };
    Data data = Inclusao;
    QDate de;
    QDate ate;
    Opcao opcao = Periodo;
    int codigo = 0;    // the port, terminal or carrier chosen
    QString modal;     // "imp", "exp", "nac" or empty for every direction
    bool direto = true; // a user without a branch restriction
    int filial = 0;    // the user's branch port
    int usuario = 0;   // the user, for the further ports listed for them
    Ordem ordem = Referencia;
};

// Writes the search into `q` from fixed lines, in the order kind, period,
// option, direction, branch, order, every value bound.
void MontaPesquisaResultado(const FiltroResultado& f, db::Query& q);

class TF_ResultPeriodoPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ResultPeriodoPre(QWidget* owner = nullptr);
    ~TF_ResultPeriodoPre() override;

    QLineEdit* EdPar; // "Mas" or "PL"
    QScrollArea* ScrollBox1;
    QGroupBox* GB_Periodo;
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
    ui::RadioGroup* RG_Modal;
    ui::RadioGroup* RG_Ordenar;
    QPushButton* SB_Iniciar;
    QToolButton* SB_Fechar;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_DataClick();
    void RG_OpcaoClick();
    void SB_PesqClick();
    void SB_IniciarClick();
    void SB_FecharClick();

    // The choices of the screen as a search.
    FiltroResultado Filtro() const;

private:
    bool Valida();
};
