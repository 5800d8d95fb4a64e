#pragma once
// A new quotation made from the one current in TDM_Truck.qyCotaTru: a new
// number, status "Cota", the parties, places, trip and memos of the source,
// and on request its cost row, its charges row and its goods lines. The copy
// becomes the current row of the query, so the editor shows it afterwards.
//
// The whole copy, the year's number included, is one unit on the session's
// connection: a failure leaves no row of it and no number used, and the
// editor's query back on the source quotation as the database holds it.
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <initializer_list>

class QCheckBox;
class QFrame;
class QGroupBox;
class QProgressBar;
class QToolButton;

class TF_CotaTruckDuplica : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CotaTruckDuplica(QWidget* owner = nullptr);

    // Takes the focus at show and back from "Principal".
    QFrame* ScrollBox1;
    QGroupBox* GB_Duplicar;
    // Always ticked: the quotation row is always copied.
    QCheckBox* CB_Principal;
    QCheckBox* CB_Mercadoria;
    QCheckBox* CB_Custos;
    QCheckBox* CB_Taxas;
    QToolButton* SB_OK;
    QToolButton* SB_Cancelar;
    QProgressBar* ProgressBar1;
    // Reads the source rows.
    db::Query qyBusca;
    ui::MessageDlg MD;

    // The source quotation, and the copy once posted.
    int CodigoOrigemDuplica = 0;
    int CodigoNovaDuplica = 0;

    void FormShow() override;
    // "Principal" cannot be unticked: focusing it tells so and moves on.
    void CB_PrincipalEnter();
    void SB_OKClick();
    void SB_CancelarClick();

    // The steps of "Confirmar"; the caller holds the unit.
    void DuplicaCotacaoPrincipal();
    void CopiaCamposCotacao();
    void DuplicaCustosCotacao();
    void CopiaSlotsCustosCotacao();
    void DuplicaTaxasCotacao();
    void CopiaSlotsTaxasCotacao();
    void DuplicaMercadoriasCotacao();
    void CopiaMercadoriaCotacao();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Avanca();
    // `tabela` read into qyBusca by its link to the source quotation.
    void LeOrigem(const QString& tabela, const QString& ligacao, const QString& ordem = {});
    // A slot row inserted into `destino` for the copy, filled by `copia`
    // from the source's row in qyBusca, and posted.
    void DuplicaSlots(db::Query& destino, const QString& tabela, const QString& prefixo,
                      void (TF_CotaTruckDuplica::*copia)());
    // The link, the stamp and the `campos` of the 14 slots; the slots stay
    // empty when the source has no row.
    void CopiaSlots(db::Query& destino, const QString& prefixo, std::initializer_list<const char*> campos);
    // After a rollback: no query of the copy left editing or open, and the
    // editor's query back on the source as stored.
    void DesfazConsultas();
};
