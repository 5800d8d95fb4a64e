#pragma once
// The login log's filter: period, an extra filter (Windows login, user,
// machine), the kind of row and the order. Its texts are Portuguese only.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
namespace ui { class RadioGroup; }
namespace ui { class DateEdit; }

class TF_LogSenhaPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_LogSenhaPre(QWidget* owner = nullptr);

    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QLabel* Label4;
    QLabel* Label3;
    QLabel* L_DtApaga;
    QLabel* Label5;
    ui::RadioGroup* RG_Filtro;
    QGroupBox* GB_Digite;
    QLineEdit* EdNome;
    QPushButton* BB_PegaSenha;
    QLabel* L_CNS;
    ui::RadioGroup* RG_Tipo;
    QGroupBox* GB_Tipo;
    QPlainTextEdit* Memo1;
    ui::RadioGroup* RG_Ordenar;
    QPushButton* SB_Iniciar;
    QToolButton* SB_Calendario;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_FiltroClick();
    void BB_PegaSenhaClick();
    void RG_TipoClick();
    void SB_IniciarClick();

};
