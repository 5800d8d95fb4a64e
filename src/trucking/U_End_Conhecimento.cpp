/*
 * Fills the road waybill layout from one row and sends it to a PDF file, a preview or the printer.
 * ImprimeConhecimento picks the route by its mode text; each route builds its own layout and has
 * MontaConhecimento fill it. The row comes from the waybill query shared through the session,
 * which must already stand on the wanted record. The layout dies with the method that made it, so
 * nothing carries over between two calls.
 */
#include "trucking/U_End_Conhecimento.h"

#include "documents/Documents.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/DateWords.h"
#include "platform/text/Format.h"
#include "platform/ui/FieldText.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "trucking/U_CTRC_PDF.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckConheNac.h"

#include <QCheckBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

db::Query& linhaConhecimento()
{
    return session().truck().qyTrHoNac;
}

} // namespace

// The date part runs weekday, comma, day, connective, month name, connective, year, with the words
// taken for idioma.
QString LocalDataConhecimento(const QString& cidade, const QDate& data, int idioma)
{
    const QString local = cidade.isEmpty() ? session().constantes().ECidade : cidade;
    if (!db::dateSet(data))
        return local;
    const QString de = u"  "_s + text::dateConnective(idioma) + u"  "_s;
    return text::placeAndDate(local, text::weekdayName(data, idioma) + u", "_s + QString::number(data.day()) + de
                                         + text::monthName(data, idioma) + de + QString::number(data.year()));
}

TF_End_Conhecimento::TF_End_Conhecimento(QWidget* owner)
    : ui::Form(owner, "F_End_Conhecimento", u"Procedures Globais"_s)
{
    CB_EmpRede = ui::named(new QCheckBox(u"Não Imprimir na C.T.R.C."_s, this), "CB_EmpRede");
    auto* box = new QVBoxLayout(this);
    box->addWidget(CB_EmpRede);
    registerTexts();
}

void TF_End_Conhecimento::ImprimeConhecimento(const QString& referencia, const QString& modo)
{
    if (modo == u"PDF"_s)
        GeraPDFConhecimento(referencia);
    else if (modo == u"PREVIEW"_s)
        VisualizaConhecimento();
    else if (modo == u"JATOTINTA"_s)
        ImprimeJatoTinta();
}

void TF_End_Conhecimento::GeraPDFConhecimento(const QString& referencia)
{
    documents::PdfSave save;
    save.prefix = u"CRTC_"_s;
    save.reference = referencia;
    TF_CTRC_PDF pdf;
    documents::savePdf(pdf.RLReport1, save, [&] { MontaConhecimento(pdf); }, this);
}

void TF_End_Conhecimento::VisualizaConhecimento()
{
    TF_CTRC_PDF pdf;
    // A layout whose filling did not succeed is not shown; ImprimeJatoTinta keeps the same
    // condition before it prints.
    if (documents::fill([&] { MontaConhecimento(pdf); }))
        documents::preview(pdf.RLReport1, this);
}

void TF_End_Conhecimento::ImprimeJatoTinta()
{
    TF_CTRC_PDF pdf;
    if (documents::fill([&] { MontaConhecimento(pdf); }))
        documents::printOnce(pdf.RLReport1);
}

void TF_End_Conhecimento::MontaConhecimento(TF_CTRC_PDF& pdf)
{
    db::Query& q = linhaConhecimento();
    pdf.Cabecalho.fill();
    // A side not set leaves its box blank.
    pdf.RLL_APagar->text = QString();
    pdf.RLL_Pago->text = QString();
    if (q.fieldByName(u"Tchn_Frete_APG"_s).asBoolean()) {
        pdf.RLL_APagar->text = u"X"_s;
        pdf.RLL_Pago->text = u" "_s;
    }
    // Tested second, so if both columns are true this block overwrites the one above and the paid
    // box carries the X.
    if (q.fieldByName(u"Tchn_Frete_PG"_s).asBoolean()) {
        pdf.RLL_APagar->text = u" "_s;
        pdf.RLL_Pago->text = u"X"_s;
    }
    const db::Field numero = q.fieldByName(u"Tchn_CTRC_Nr"_s);
    pdf.RLL_Nr_CTRC->text = numero.isNull() ? QString() : u"Nr.  "_s + numero.asString();
    pdf.RLL_LocalData->text = LocalDataConhecimento(q.fieldByName(u"Tchn_C_Cidade"_s).asString(),
                                                    q.fieldByName(u"Tchn_C_Data"_s).asDate(), PegaIdioma());
    for (const auto& [label, coluna] : pdf.Campos) {
        const db::Field f = q.fieldByName(coluna);
        // The format comes from the waybill editor by column, so the paper follows the editor's
        // display format.
        label->text = ui::fieldText(f.value(), f.type(), TF_TruckConheNac::FormatoExibicao(coluna));
    }
}
