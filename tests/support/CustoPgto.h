#pragma once
// The scripted answers of the cost screens' payment dialogs: the rate dialog
// confirmed or given up, and the bank posting, which writes its movement as
// the bank screen does, or is left.
#include "Banco.h"
#include "TestSession.h"

#include "custo/U_CustoTxPgto.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "session/U_Constantes.h"
#include "bank/U_CustoBcoPgto.h"
#include "session/U_MensagemGeral.h"
#include "platform/db/Connection.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "session/Session.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

// The next rate dialog of the workstation whose screens are `telas`:
// confirmed with `taxa` and `data`, or given up when `taxa` is empty.
inline void respondeTaxa(ui::ModalScript& telas, const QString& taxa, const QDate& data = {})
{
    telas.add<TF_CustoTxPgto>([taxa, data](TF_CustoTxPgto& d) {
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("0"));
        if (taxa.isEmpty())
            return 0;
        d.Edit1->setText(taxa);
        d.DateEdit1->setValue(data);
        d.EditParam->setText(QStringLiteral("OK"));
        return 1;
    });
}
inline void respondeTaxa(TestSession& ts, const QString& taxa, const QDate& data = {})
{
    respondeTaxa(ts.screens(), taxa, data);
}

// The next bank posting of the workstation whose screens are `telas`:
// `recebido` gets its caption, total shown, total text and date text; `posta`
// chooses the test account, types a cheque and confirms (the dialog writes
// the debit), otherwise the dialog is left through "Fechar" ("Cancela").
inline void respondeBanco(ui::ModalScript& telas, bool posta, QStringList* recebido = nullptr)
{
    telas.add<TF_CustoBcoPgto>([posta, recebido](TF_CustoBcoPgto& b) {
        if (recebido)
            *recebido = {b.windowTitle(), b.pValorTotal->text(), b.EdTot->text(), b.Ed_DtPg->text()};
        if (!posta) {
            b.SB_Fechar->click();
            return b.result();
        }
        return confirmaBanco(b);
    });
    if (posta)
        escolheBanco(telas, kContaTeste);
}
inline void respondeBanco(TestSession& ts, bool posta, QStringList* recebido = nullptr)
{
    respondeBanco(ts.screens(), posta, recebido);
}

// Cancels the current row's paid payment through `botao`, answering Yes:
// the one question asked is `pergunta`, the paid counter `pagas` falls from
// 1 to 0, and a second click says there is no payment.
inline void cancelaPagamentoLinha(TestSession& ts, QToolButton* botao, QLabel* pagas, const QString& pergunta)
{
    auto textos = [&ts] {
        QStringList t;
        for (const auto& m : ts.messages().shown())
            t << m.text;
        return t;
    };
    EXPECT_EQ(pagas->text(), QStringLiteral("1"));
    ts.messages().clear();
    ts.messages().answer(ui::mrYes);
    botao->click();
    EXPECT_EQ(textos(), QStringList{pergunta});
    EXPECT_EQ(pagas->text(), QStringLiteral("0"));
    ts.messages().clear();
    botao->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Não tem Pagamento")});
}

// Clicks the pay button `pagar` expecting the message list only: its
// caption, reference and problem lines (without the separators, each of
// which must follow its line).
struct ListaPagamento {
    QString titulo;
    QString referencia;
    QStringList linhas;
};
inline ListaPagamento listaPagamento(TestSession& ts, QToolButton* pagar)
{
    ListaPagamento r;
    QString texto;
    ts.screens().add<TF_MensagemGeral>([&](TF_MensagemGeral& m) {
        texto = m.M_Msg->toPlainText();
        r.titulo = m.windowTitle();
        r.referencia = m.pRef->text();
        return 0;
    });
    pagar->click();
    EXPECT_EQ(ts.screens().opened(), QStringList{QStringLiteral("F_MensagemGeral")});
    const QString sep = QStringLiteral("----------------------------");
    const QStringList todas = texto.split(u'\n');
    for (int i = 0; i < todas.size(); ++i) {
        EXPECT_EQ(todas[i] == sep, i % 2 == 0) << i;
        if (i % 2 == 1)
            r.linhas << todas[i];
    }
    return r;
}

// Clicks the payment detail button `detalhe`: the bank posting opens captioned
// `titulo`, with every field empty and its bank button disabled, listing the
// owner's movements; its "Fechar" writes nothing.
inline void confereDetalhePagamento(ui::ModalScript& telas, QToolButton* detalhe, const QString& titulo)
{
    const int antes = session().connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CtaCorBco")).toInt();
    bool aberto = false;
    telas.add<TF_CustoBcoPgto>([&](TF_CustoBcoPgto& b) {
        aberto = true;
        EXPECT_EQ(b.windowTitle(), titulo);
        for (QLineEdit* e : {b.EdTot, b.Ed_DtPg})
            EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
        EXPECT_FALSE(b.lancado());
        EXPECT_EQ(b.pValorTotal->text(), QString());
        EXPECT_FALSE(b.SB_Banco->isEnabled());
        EXPECT_FALSE(b.SB_Confirmar->isEnabled());
        b.SB_Fechar->click();
        return b.result();
    });
    detalhe->click();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(session().connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CtaCorBco")).toInt(), antes);
}

} // namespace testsupport
