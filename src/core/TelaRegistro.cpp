/*
 * Supplies one-row table screens with a status bar, checked cursor movement and the question
 * before closing. Both query helpers decide by the dataset state: moving is refused unless the
 * query is browsing, and closing asks only while a row is being edited or inserted.
 */
#include "core/TelaRegistro.h"

#include "core/U_Funcao.h"
#include "core/U_Msg.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageDlg.h"
#include "registrations/Cadastro.h"

#include <QLabel>
#include <QStatusBar>

namespace registro {

using cadastro::textoMsg;

QStatusBar* barraStatus(QWidget* parent, QLabel* (&paineis)[2], int largura0, int largura1)
{
    auto* barra = new QStatusBar(parent);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    const int larguras[2] = {largura0, largura1};
    for (int i = 0; i < 2; ++i) {
        paineis[i] = new QLabel(barra);
        paineis[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        paineis[i]->setFrameShape(QFrame::StyledPanel);
        // A width of 0 or less sets no minimum.
        if (larguras[i] > 0)
            paineis[i]->setMinimumWidth(larguras[i]);
        barra->addWidget(paineis[i], i == 0 ? 1 : 0);
    }
    return barra;
}

bool anda(db::Query& q, ui::MessageDlg& md, const std::function<void()>& move, Fim fim)
{
    if (!q.active())
        return false;
    if (q.state() != db::DsState::Browse) {
        md.execute(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation,
                   PegaIdioma());
        return false;
    }
    move();
    // The end flags are read after the move, so they tell where the cursor landed. Reaching an end
    // still returns true, and `Fim::Silencio` shows no message at either end.
    if (fim == Fim::Inicio && q.bof())
        md.execute(textoMsg(&TF_Msg::Ms_PrimeiroRec, "Primeiro Registro."), ui::mkInformation, PegaIdioma());
    else if (fim == Fim::Final && q.eof())
        md.execute(textoMsg(&TF_Msg::Ms_UltimoRec, "Último Registro."), ui::mkInformation, PegaIdioma());
    return true;
}

bool confirmaSaida(db::Query& q, ui::MessageDlg& md, bool inclusaoPropria)
{
    QString pendente;
    // An insert without `inclusaoPropria` falls to the next branch and is worded as an edit.
    if (q.state() == db::DsState::Insert && inclusaoPropria)
        pendente = textoMsg(&TF_Msg::Ms_InsertNao, "Inclusão não foi Gravada ou Cancelada.");
    else if (q.state() == db::DsState::Edit || q.state() == db::DsState::Insert)
        pendente = textoMsg(&TF_Msg::Ms_EditNao, "Edição não foi Gravada ou Cancelada.");
    else
        return true;
    const int resposta = md.execute(pendente + QStringLiteral("\r") + textoMsg(&TF_Msg::Ms_DesejaSair, "Deseja sair ?"),
                                    ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo);
    if (resposta != ui::mrYes)
        return false;
    // The change is dropped before true is returned, so the caller closes over a browsing query.
    q.cancel();
    return true;
}

} // namespace registro
