#pragma once
// One deleted trucking house, read only: the copy of its process row in
// S_ServicoDel (TDM_Serv.qyDelServ) with the deletion stamp, and, through
// four buttons, the goods, charges, costs and detail the house left under its
// former code, in their own screens with every editing action hidden. The
// shared process query is pointed at the copy only while one of them is open.
#include "platform/ui/Form.h"

class QGroupBox;
class QLabel;
class QTabWidget;
class QToolButton;
class QWidget;
namespace ui { class DBEdit; }

class TF_Hou_DelVisualiza : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Hou_DelVisualiza(QWidget* owner = nullptr);

    QToolButton* SB_Fechar;
    QToolButton* SB_Calculadora;
    QToolButton* SB_NCMCadastro;
    QToolButton* SB_Taxas;
    QToolButton* SB_Custos;
    QToolButton* SB_Detalhe;
    QTabWidget* PageControl1;
    QWidget* TS_Inicio;
    QWidget* TS_Obs;
    QGroupBox *GB_Serv, *DB_Inclusao, *GB_Dados, *GB_ClienteCarga, *GB_Carga, *GB_Finalizacao, *GroupBox14,
        *GroupBox3, *GroupBox6, *GroupBox5, *GroupBox2, *GroupBox1, *GB_Integracao;
    QLabel* L_LI;

    // The box of field `campo`.
    ui::DBEdit* Campo(const QString& campo) const;

    void SB_NCMCadastroClick();
    void SB_TaxasClick();
    void SB_CustosClick();
    void SB_DetalheClick();

private:
    int Codigo() const;
};

// The deleted houses list's "House": TDM_Serv.qyDelServ opened on the copy
// `codigo`, the view shown captioned as `owner`, the query closed afterwards.
void AbreHouseDeletado(QWidget& owner, int codigo);
