#pragma once
// The document series of the branches, one row of TDM_Fin.qyNFPar at a time,
// as its caller opened the query (every series from the menu, only the
// series held while a Nota Fiscal is being issued from the Nota Fiscal screen). Browsing
// shows and positions rows and changes nothing: the data source starts no
// edit. A user holding right 1 also keeps the series here: a new series
// (branch, kind, series, texts and starting number) and the texts of an
// existing one; the last number and the lock stay the numbering's own.
#include "session/OneRowScreen.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;
namespace ui {
class DBComboBox;
class DBEdit;
} // namespace ui

class TF_NF_Parametro : public TF_UmRegistro {
    Q_OBJECT
public:
    explicit TF_NF_Parametro(QWidget* owner = nullptr);

    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    ui::DBEdit* DBE_Codigo;       // NFP_Codigo
    QGroupBox* GB_Filial;         // "Expo = Origem  -  Impo = Destino"
    QToolButton* SB_Filial;       // the branch of a new series
    ui::DBEdit* DBE_PortoNome;    // NFP_PortoNome
    ui::DBComboBox* DBCB_Tipo;    // NFP_FactCobr
    ui::DBEdit* DBE_Serie;        // NFP_Serie
    ui::DBEdit* DBE_NumNF;        // NFP_NumNF
    ui::DBEdit* DBE_NatOper;      // NFP_NatOper
    ui::DBEdit* DBE_PrestServ;    // NFP_PrestServ
    ui::DBEdit* DBE_Corpo[6] = {}; // NFP_Corpo1..5 at 1..5
    ui::DBEdit* DBE_Obs1;
    ui::DBEdit* DBE_Obs2;
    ui::DBEdit* DBE_ISS;
    QToolButton* SB_Cidade;       // the ISS city of a series being kept
    ui::DBEdit* DBE_CidadeNome;
    ui::DBEdit* DBE_IRAliquota;
    ui::DBEdit* DBE_IRMinimo;
    ui::DBEdit* DBE_TimbraNum;
    ui::DBEdit* DBE_TimbraCpl;
    ui::DBEdit* DBE_TimbraIni;
    ui::DBEdit* DBE_TimbraFim;
    QGroupBox* GB_NaoUsar;        // "Não" + " " + "Usar"
    QLabel* L_NaoUsar;
    QGroupBox* GB_Alteracao;      // "Alteração", disabled
    ui::DBEdit* DBE_Usuario;
    ui::DBEdit* DBE_UsuData;
    ui::DBEdit* DBE_UsuHora;

    void FormShow() override;
    bool FormCloseQuery() override;
    void BB_ProcuraClick() override { SB_ProcuraClick(); }
    void SB_ProcuraClick();
    void SB_CalendarioClick();
    void SB_CalculadoraClick();
    void SB_FilialClick();
    void SB_CidadeClick();
    void DBNavigator1BeforeAction(ui::DBNavigator::Button button) override;
    void DBNavigator1Click(ui::DBNavigator::Button button) override;

    // True while the screen offers the upkeep of the series (right 1).
    bool Manutencao() const { return manutencao_; }

private:
    void mostraModo();
    // Branch, kind and number are typed only into a new series.
    void liberaCampos();
    [[noreturn]] void para(const QString& texto);
    // A code and a name of the row being typed, from one of the lookups.
    void escolhe(bool (*lookup)(QWidget*, QString&, QString&), const QString& campoCodigo, const QString& campoNome);
    bool manutencao_ = false;
};
