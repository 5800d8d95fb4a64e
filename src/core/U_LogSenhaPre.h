#pragma once
// The login log's filter: period, an extra filter (Windows login, user,
// machine), the kind of row and the order. Its texts are Portuguese only.
#include "platform/ui/MessageDlg.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
namespace cadastro { class RadioGroup; }
namespace ui { class DateEdit; }

class TF_LogSenhaPre : public QDialog {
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
    cadastro::RadioGroup* RG_Filtro;
    QGroupBox* GB_Digite;
    QLineEdit* EdNome;
    QPushButton* BB_PegaSenha;
    QLabel* L_CNS;
    cadastro::RadioGroup* RG_Tipo;
    QGroupBox* GB_Tipo;
    QPlainTextEdit* Memo1;
    cadastro::RadioGroup* RG_Ordenar;
    QPushButton* SB_Iniciar;
    QToolButton* SB_Calendario;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow();
    void RG_FiltroClick();
    void BB_PegaSenhaClick();
    void RG_TipoClick();
    void SB_IniciarClick();

protected:
    void showEvent(QShowEvent* e) override;
};
