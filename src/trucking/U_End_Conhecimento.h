#pragma once
// The hidden holder of the road waybill's documents: it owns the save dialog
// and fills, previews, prints or saves the waybill layout (TF_CTRC_PDF) from
// the row current in TDM_Truck.qyTrHoNac. The editor creates it for one
// print, hands it the tick "Não Imprimir na C.T.R.C." and frees it.
#include "platform/ui/Form.h"

#include <QDate>
#include <QString>

class QCheckBox;
class TF_CTRC_PDF;

class TF_End_Conhecimento : public ui::Form {
    Q_OBJECT
public:
    explicit TF_End_Conhecimento(QWidget* owner = nullptr);

    // Handed over by the editor; the layout prints every block whatever it says.
    QCheckBox* CB_EmpRede;

    // "PDF": the save; "PREVIEW": the preview; "JATOTINTA": one job on the
    // user's printer; any other mode does nothing.
    void ImprimeConhecimento(const QString& referencia, const QString& modo);
    // The save as "CRTC_" + the reference without punctuation.
    void GeraPDFConhecimento(const QString& referencia);
    void VisualizaConhecimento();
    void ImprimeJatoTinta();
    // Fills the layout from the current waybill row.
    void MontaConhecimento(TF_CTRC_PDF& pdf);
};

// The city and date line of the waybill: the city (the user's when the
// waybill names none), then ", " and the long date when there is one.
QString LocalDataConhecimento(const QString& cidade, const QDate& data, int idioma);
