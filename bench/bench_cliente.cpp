// Benchmark (not a test): the client search over a large table, through the
// real screens, on SQLite or PostgreSQL.
//
//   bench_cliente [--rows N] [--runs R] [--pg "host=... port=... dbname=... user=..."]
//
// The PostgreSQL server may also be named by TRUCK_BENCH_PG; without one the
// run is on SQLite (a file in a temporary folder).
//
// Decision: from the click on "OK" of a search with one hit to the record
// shown (the filter counts no further than three rows).
// First rows: from the click on "OK" of a search that every client matches
// to the list shown with its grid painted; it includes the list's count.
// Full count: the list's count of all its rows, as it runs when shown.
#include "BenchSession.h"

#include "platform/db/Lookup.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"
#include "registrations/U_Cliente.h"
#include "registrations/U_ClientePre.h"
#include "registrations/U_ClienteProcura.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Every fantasy name begins with "CLIENTE ", then a number in scrambled order.
void seed(db::Connection& c, int rows)
{
    QSqlQuery q(c.database());
    c.begin();
    q.prepare(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome, Cl_Cid, Cl_Bairro, Cl_Tipo, Cl_Inativo)"
              u" VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
    for (int i = 1; i <= rows; ++i) {
        const unsigned x = (unsigned(i) * 2654435761u) % 1000000u;
        q.bindValue(0, i);
        q.bindValue(1, u"CLIENTE %1"_s.arg(x, 6, 10, QLatin1Char('0')) + u" "_s + QString::number(i));
        q.bindValue(2, u"RAZAO %1 LTDA"_s.arg(i));
        q.bindValue(3, u"CIDADE "_s + QString::number(i % 500));
        q.bindValue(4, u"BAIRRO "_s + QString::number(i % 50));
        q.bindValue(5, u"CLIENTE"_s);
        q.bindValue(6, i % 10 == 0 ? 1 : 0); // the flags are stored as 0 and 1
        if (!q.exec()) {
            std::printf("seed failed: %s\n", qPrintable(q.lastError().text()));
            break;
        }
    }
    c.commit();
}

struct Figures {
    std::vector<double> decision, firstRows, count;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Options o(app.arguments());
    const int rows = o.rows;
    const int runs = o.runs;
    const QString& pg = o.pg;

    Figures f;
    {
        bench::ScreenSession bs(pg, {25, 26, 27});
        Session& session = bs.session();

        QElapsedTimer t;
        t.start();
        seed(session.connection(), rows);
        std::printf("engine %s, %d clients seeded in %.0f ms\n", bs.engine(), rows,
                    bench::ms(t.nsecsElapsed()));
        const QString unico = u"RAZAO %1 LTDA"_s.arg(rows / 2);

        ui::MessageRecorder messages;
        int hits = 0;
        for (int run = 0; run < runs; ++run) {
            ui::ModalScript script;
            QElapsedTimer clock;
            // One hit, by legal name: the record opens at once.
            script.add<TF_Cliente>([&](TF_Cliente&) {
                f.decision.push_back(bench::ms(clock.nsecsElapsed()));
                return 0;
            });
            // Every client: the list with its count.
            script.add<TF_ClienteProcura>([&](TF_ClienteProcura& l) {
                l.DBGrid1->resize(600, 400);
                (void)l.DBGrid1->viewport()->grab();
                f.firstRows.push_back(bench::ms(clock.nsecsElapsed()));
                hits = l.L_Qte->text().toInt();
                QElapsedTimer c;
                c.start();
                (void)db::countRows(*l.registro().consulta);
                f.count.push_back(bench::ms(c.nsecsElapsed()));
                l.SB_Fechar->click();
                return 0;
            });
            TF_ClientePre pre;
            pre.RG_Pesquisa->setItemIndex(1);
            pre.RG_PesquisarClick();
            pre.Edit1->setText(unico);
            clock.start();
            pre.SB_OKClick();

            pre.RG_Pesquisa->setItemIndex(0);
            pre.RG_PesquisarClick();
            pre.Edit1->setText(u"CLI"_s);
            clock.start();
            pre.SB_OKClick();
        }
        if (hits != rows)
            std::printf("the list counted %d rows\n", hits);
        if (messages.count() > 0)
            std::printf("messages shown: %d (last: %s)\n", messages.count(), qPrintable(messages.lastText()));
    }
    std::printf("runs: %d (medians)\n", runs);
    std::printf("decision, one hit to the record  %8.1f ms\n", bench::median(f.decision));
    std::printf("list first rows shown (counted)  %8.1f ms\n", bench::median(f.firstRows));
    std::printf("list full count                  %8.1f ms\n", bench::median(f.count));
    return 0;
}
