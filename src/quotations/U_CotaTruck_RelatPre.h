#pragma once
// The filter of the quotations per period: a search key (a number typed as
// its start, or a registration chosen through its lookup), the period of
// inclusion or of transfer, the status, the follow-up dates, the trip type
// and the order. The search goes into TDM_Relat.qyCota and its list
// TF_CotaTruck_Relat shows it. Every branch's quotations are listed.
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
struct FiltroCotaRelat {
    enum Chave { Cotacao, Cliente, Vendedor, Customer, OriLocal, DesLocal, OriTerminal, DesTerminal, FollowNome, Todos };
    enum Data { Inclusao, Transferencia, TodasDatas };
    int chave = Todos;
    QString numero; // the start of a number (key "Cotação")
    int codigo = 0; // the registration chosen (keys 1 to 8)
    int data = TodasDatas;
    QDate de;
    QDate ate;
    int situacao = 3; // "Cota", "Book", "Canc", every status
    // "Vencidas", "Hoje", "Todos", "Ate", "Periodo"; anything else: no condition.
    QString follow;
    QDate hoje; // the server date, for "Vencidas" and "Hoje"
    QDate dtDe;
    QDate dtAte;
    int viagem = 3; // "imp", "exp", "nac", every trip type
    int ordem = 0;  // number, client name
};

// Writes the search into `q` from fixed lines, in the order key, period,
// status, follow-up, trip type, order, every value bound.
void MontaPesquisaCotaRelat(const FiltroCotaRelat& f, db::Query& q);

class TF_CotaTruck_RelatPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CotaTruck_RelatPre(QWidget* owner = nullptr);
    ~TF_CotaTruck_RelatPre() override;

    QScrollArea* ScrollBox1;
    ui::RadioGroup* RG_Pesquisa;
    QGroupBox* GB_Nome;
    QLineEdit* Ed_Nome;
    QToolButton* SB_Chama;
    QLabel* Ed_Codi; // the chosen code, hidden
    ui::RadioGroup* RG_Data;
    QGroupBox* GB_Periodo;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    ui::RadioGroup* RG_Situacao;
    ui::RadioGroup* RG_Viagem;
    QCheckBox* CB_FollowUp;
    QLineEdit* EdFollow; // the follow-up kind, hidden
    ui::RadioGroup* RG_Ordenar;
    QPushButton* SB_Iniciar;
    QToolButton* SB_Fechar;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    ui::MessageDlg MD;

    // The follow-up dates of the chooser.
    QDate DtDe;
    QDate DtAte;

    void FormShow() override;
    void RG_DataClick();
    void RG_PesquisaClick();
    void SB_ChamaClick();
    void CB_FollowUpClick();
    void SB_IniciarClick();
    void SB_FecharClick();

    // The choices of the screen as a search (the server date read first).
    FiltroCotaRelat Filtro() const;

private:
    bool Valida();
};
