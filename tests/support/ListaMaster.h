#pragma once
// The lists of a master's rows edited through their navigator (containers,
// documents): opening one through its opener, answered by the test's step,
// and saving a row the way the user does.
#include "support/TestSession.h"

#include "history/HistoryService.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "session/U_Constantes.h"
#include "trucking/ListaMaster.h"
#include "data/U_DM_Truck.h"

#include <QToolButton>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// Runs `passo` on the screen T that `abre` shows over `lista`, and checks
// that the opener closed the list afterwards.
template <class T>
void naLista(TestSession& ts, bool (*abre)(QWidget&), db::Query& lista, const std::function<void(T&)>& passo)
{
    bool rodou = false;
    ts.screens().add<T>([&](T& f) {
        rodou = true;
        passo(f);
        return 0;
    });
    QWidget dono;
    EXPECT_TRUE(abre(dono));
    EXPECT_TRUE(rodou);
    EXPECT_FALSE(lista.active()) << "closed by the opener";
}

inline void clicaLista(TF_ListaMaster& f, ui::DBNavigator::Button b)
{
    f.DBNavigator1->button(b)->click();
}

// Tries to delete the current row twice, answering No to the first question,
// then Yes and No: the questions each attempt asked, in order.
inline QList<QStringList> negaExclusao(TestSession& ts, TF_ListaMaster& f)
{
    QList<QStringList> perguntas;
    for (int nao : {0, 1}) {
        ts.messages().clear();
        if (nao == 1)
            ts.messages().answer(ui::mrYes);
        ts.messages().answer(ui::mrNo);
        clicaLista(f, ui::DBNavigator::nbDelete);
        QStringList textos;
        for (const auto& m : ts.messages().shown())
            textos << m.text;
        perguntas << textos;
    }
    return perguntas;
}

// Starts a row (or edits the current one) of `q`, sets `campos` and posts:
// the messages the post showed. A refused row is cancelled.
inline QStringList gravaNaLista(TestSession& ts, TF_ListaMaster& f, db::Query& q, ui::DBNavigator::Button inicio,
                                const QVariantMap& campos)
{
    clicaLista(f, inicio);
    for (auto it = campos.begin(); it != campos.end(); ++it)
        q.fieldByName(it.key()).setValue(it.value());
    ts.messages().clear();
    clicaLista(f, ui::DBNavigator::nbPost);
    QStringList textos;
    for (const auto& m : ts.messages().shown())
        textos << m.text;
    if (q.state() != db::DsState::Browse)
        clicaLista(f, ui::DBNavigator::nbCancel);
    return textos;
}

// The fixture of a list screen T opened by `Abre` over the query `Lista` of
// TDM_Truck: master 7 ("26/00007") current, MARIA logged in, the history's
// own service writing. A test fixes the clock it needs.
template <class T, bool (*Abre)(QWidget&), db::Query TDM_Truck::*Lista>
class ListaMasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts.loginStores();
        ts.session().constantes().ENome = QStringLiteral("MARIA");
        conn().exec(QStringLiteral("INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster) VALUES (7, '26/00007')"));
        db::Query& m = ts.session().truck().qyMaster;
        m.close();
        m.SQL = QStringList{QStringLiteral("SELECT * from S_TruckMaster"), QStringLiteral("where Mat_Codigo = 7")};
        m.open();
        history::install(&historico);
    }
    void TearDown() override { history::install(nullptr); }

    db::Connection& conn() { return ts.session().connection(); }
    db::Query& lista() { return ts.session().truck().*Lista; }
    QVariant le(const QString& sql) { return conn().scalar(sql); }

    void tela(const std::function<void(T&)>& passo) { naLista<T>(ts, Abre, lista(), passo); }
    static void clica(T& f, ui::DBNavigator::Button b) { clicaLista(f, b); }
    QStringList grava(T& f, ui::DBNavigator::Button inicio, const QVariantMap& campos)
    {
        return gravaNaLista(ts, f, lista(), inicio, campos);
    }

    TestSession ts;
    history::Servico historico;
};

} // namespace testsupport
