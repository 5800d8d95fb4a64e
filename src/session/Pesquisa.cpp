/*
 * Takes a search from the check of its input to the row that is found. Decide opens the query and
 * leaves it open, so its caller and the list work on the same current row. MostraLista puts that
 * row at the top, and the count is queued apart so that it does not hold up the show handler.
 */
#include "session/Pesquisa.h"

#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace pesquisa {

bool ConfereValor(ui::MessageDlg& md, QLineEdit* nome, const QString& codigo, bool porCodigo,
                  const QString& semNome, const QString& semCodigo)
{
    bool inteiro = false;
    codigo.toInt(&inteiro);
    // The missing name is tested first, so only one message ever appears. With porCodigo, "12a" or
    // an empty codigo gives semCodigo; without it the code is not looked at.
    const QString recusa = nome->text().isEmpty() ? semNome : (porCodigo && !inteiro ? semCodigo : QString());
    if (recusa.isEmpty())
        return true;
    md.execute(recusa, ui::mkInformation, PegaIdioma());
    nome->setFocus();
    return false;
}

bool Decide(db::Query& q, ui::MessageDlg& md, QDialog& lista, const std::function<bool()>& confirmou)
{
    const int achados = db::openHits(q);
    if (achados == 0) {
        md.execute(TF_Msg::caption(session().msg().Ms_PesqBranco), ui::mkInformation, PegaIdioma());
        return false;
    }
    if (achados == 1)
        return true;
    ui::showModal(lista);
    return confirmou();
}

void MontaLista(QDialog* lista, QLayout* topo, ui::DBGrid* grade, QLabel* pesquisa, QLabel* ordem, QGroupBox* qte,
                QToolButton* confirma, QToolButton* fecha)
{
    auto* rodape = new QHBoxLayout;
    auto* textos = new QVBoxLayout;
    textos->addWidget(pesquisa);
    textos->addWidget(ordem);
    rodape->addLayout(textos, 1);
    rodape->addWidget(qte);
    rodape->addWidget(confirma);
    rodape->addWidget(fecha);
    auto* box = new QVBoxLayout(lista);
    box->addLayout(topo);
    box->addWidget(grade, 1);
    box->addLayout(rodape);
}

void MostraLista(QDialog* lista, db::Query& q, QLabel* qte)
{
    if (q.active())
        q.first();
    ContaAposMostrar(lista, q, [qte](int n) { qte->setText(text::formatFloat(QStringLiteral("#,##0"), n)); });
}

void ContaAposMostrar(QDialog* lista, db::Query& q, std::function<void(int)> mostra)
{
    // Queued on lista, so it runs when control is back in the event loop, and Qt drops it if lista
    // is destroyed first. q is held by reference and must live as long as lista does.
    QMetaObject::invokeMethod(
        lista,
        ui::guard([&q, mostra = std::move(mostra)] {
            if (q.active())
                mostra(db::countRows(q));
        }),
        Qt::QueuedConnection);
}

} // namespace pesquisa
