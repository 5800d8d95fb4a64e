#pragma once
// The receipts of the process current in TDM_Serv.qyServ, listed in
// TDM_Serv.qyRecibo, which the screen opens and closes itself: a second copy
// through the receipt screen, the cancellation of a receipt (rights 36 before
// its consolidation into a bank deposit, 37 after), the issuing stamp written
// back on the charges, who issued and who cancelled, and the consolidation of
// the current receipt. The caller positions TDM_Serv.qyAdicional on the
// process's charges row and TDM_Serv.qyCobra on its notice. Like the receipt
// screen it has no translator: its texts stay in Portuguese.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QMetaObject>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace ui {
class DBEdit;
class DBGrid;
} // namespace ui

class TF_Recibo2Via : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Recibo2Via(QWidget* owner = nullptr);
    ~TF_Recibo2Via() override;

    ui::DBEdit* DBECliente;  // "Cliente:", the payer of the current receipt
    ui::DBEdit* DBEProcesso; // "Processo:"
    QLabel* L_2Via;
    QLabel* L_Dica;
    ui::DBGrid* DBGrid1;
    QGroupBox* GB_Consolidar;
    QLineEdit* EdConsolidar;
    QLineEdit* EdBanco;
    QLineEdit* EdUsu;
    QLineEdit* EdData;
    QToolButton* SB_Visualizar;
    QToolButton* SB_Cancelar;
    QToolButton* SB_DtPgto;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    // The grid columns of the receipt's fields: 0 number, 1 total, 2 to 15
    // the slots, 16 rounding, 17 to 19 the issuing stamp.
    static constexpr int ColunaTotal = 1;
    static constexpr int ColunaSlot1 = 2;

    void FormShow() override;
    void MontaColunasRecibo();
    void MostraConsolidacao();
    void MostraRecibo();
    void SB_VisualizarClick();
    void SB_CancelarClick();
    void SB_DtPgtoClick();
    void DBGrid1DblClick();

private:
    bool TemRecibo();
    static QString NumeroRecibo();
    void Informa(const QString& texto);
    bool Pergunta(const QString& texto);

    QMetaObject::Connection mudou_;
};
