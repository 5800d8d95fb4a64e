// Locate as you type on a list ordered by the located column: a match past
// the rows read finds the same row as reading the list through, and every
// row of the list is still there, once, in its place, from either side.
#include "support/LayoutDb.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>

using namespace db;
using namespace Qt::StringLiterals;

namespace {


TableLayout keyedLocateTable() {
  TableLayout t(u"T_Lista"_s, u"Ls"_s, u"Ls_Codigo"_s);
  t.integer(u"Ls_Codigo"_s).text(u"Ls_Nome"_s, 40).index({u"Ls_Nome"_s});
  return t;
}

class KeyedLocateTest : public ::testing::Test {
protected:
  void SetUp() override {
    static const char *const starts[] = {
        "Água",    "água",   "ÁGUIA",     "Aguapé",   "banco",
        "Bélgica", "BRASIL", "são paulo", "SÃO TOMÉ", "Santos",
        "zebra",   "Zé",     "ÉVORA",     "évora"};
    Transaction tx(conn);
    for (int i = 1; i <= 1500; ++i) {
      // Names repeat (ties in the order) and some rows have none.
      const QVariant nome =
          i % 97 == 0
              ? QVariant()
              : QVariant(QString::fromUtf8(starts[i % 14]) +
                         u" %1"_s.arg(i % 300, 3, 10, QLatin1Char('0')));
      conn.exec(u"INSERT INTO T_Lista (Ls_Codigo, Ls_Nome) VALUES (:c, :n)"_s,
                {{u"c"_s, i}, {u"n"_s, nome}});
    }
    tx.commit();
    useList(u"SELECT * FROM T_Lista ORDER BY Ls_Nome"_s);
  }

  // The list's statement, and its names read through.
  void useList(const QString &sql) {
    listSql = sql;
    reference.clear();
    Query all(&conn);
    all.SQL << sql;
    all.open();
    for (all.first(); !all.eof(); all.next())
      reference << all.fieldByName(u"Ls_Nome"_s).asString();
  }

  void openList(Query &q) {
    q.SQL << listSql;
    q.open();
  }

  // Where reading the list through stops for `typed`; -1 when nowhere.
  int expectedAt(const QString &typed) const {
    for (int i = 0; i < reference.size(); ++i)
      if (reference[i].startsWith(typed, Qt::CaseInsensitive))
        return i;
    return -1;
  }

  testsupport::LayoutDatabase db{keyedLocateTable()};
  Connection &conn = db.conn;
  QString listSql;
  QStringList reference; // the names in the list's order
};

// Each way of counting the rows before a match: from the start, from the
// end, and the range itself.
struct CountWindow {
  explicit CountWindow(int rows) : saved(Query::keyedCountWindow) {
    Query::keyedCountWindow = rows;
  }
  ~CountWindow() { Query::keyedCountWindow = saved; }
  int saved;
};

// How many rows before a match are counted at once; past that the match is
// placed provisionally and counted later.
struct CountedAtOnce {
  explicit CountedAtOnce(int rows) : saved(Query::keyedExactBelow) {
    Query::keyedExactBelow = rows;
  }
  ~CountedAtOnce() { Query::keyedExactBelow = saved; }
  int saved;
};

TEST_F(KeyedLocateTest, StopsWhereReadingThroughStops) {
  for (auto [window, atOnce] : {std::pair{100000, 100000}, std::pair{100000, 400},
                                std::pair{300, 5}, std::pair{1, 5}}) {
    SCOPED_TRACE(window);
    SCOPED_TRACE(atOnce);
    const CountWindow counted(window);
    const CountedAtOnce exact(atOnce);
    const char *const typed[] = {
        "zé",          "ZEBRA 1", "évora 2", "ÉVO",     "São",   "sãO tomé 29",
        "santos 05",   "BR",      "água",    "ÁGUIA 0", "aguap", "b",
        "bélgica 299", "xyz",     "zz",      "Zebra 3"};
    for (const char *t : typed) {
      SCOPED_TRACE(t);
      Query q(&conn);
      openList(q);
      const int at = expectedAt(QString::fromUtf8(t));
      EXPECT_EQ(q.locate(u"Ls_Nome"_s, {QString::fromUtf8(t)}), at >= 0);
      if (at >= 0) {
        EXPECT_EQ(q.fieldByName(u"Ls_Nome"_s).asString(), reference[at]);
        q.settlePosition();
        EXPECT_EQ(q.recNo(), at);
        EXPECT_EQ(q.fieldByName(u"Ls_Nome"_s).asString(), reference[at]);
      }
    }
  }
}

TEST_F(KeyedLocateTest, KeystrokesOneAfterAnotherStopWhereAFreshLocateStops) {
  const CountedAtOnce exact(5);
  Query q(&conn);
  openList(q);
  const QString name = reference[int(reference.size() * 0.8)].toUpper();
  for (int k = 1; k <= name.size(); ++k) {
    SCOPED_TRACE(name.left(k).toStdString());
    const int at = expectedAt(name.left(k));
    ASSERT_TRUE(q.locate(u"Ls_Nome"_s, {name.left(k)}));
    // Keystrokes in a row may leave the match placed for now; it is the
    // right row all the same, and where a pause would count it, it is exact.
    EXPECT_EQ(q.fieldByName(u"Ls_Nome"_s).asString(), reference[at]);
    if (k % 3 == 0) {
      q.settlePosition();
      EXPECT_EQ(q.recNo(), at);
    }
  }
  q.settlePosition();
  // Back to a shorter text, and a text elsewhere.
  ASSERT_TRUE(q.locate(u"Ls_Nome"_s, {u"S"_s}));
  q.settlePosition();
  EXPECT_EQ(q.recNo(), expectedAt(u"S"_s));
  ASSERT_TRUE(q.locate(u"Ls_Nome"_s, {u"zeb"_s}));
  q.settlePosition();
  EXPECT_EQ(q.recNo(), expectedAt(u"zeb"_s));
}

TEST_F(KeyedLocateTest, EveryRowIsThereOnceFromEitherSide) {
  const CountWindow counted(300);
  for (const char *typed : {"zebra 2", "banco 1", "água 15"}) {
    SCOPED_TRACE(typed);
    Query q(&conn);
    openList(q);
    ASSERT_TRUE(q.locate(u"Ls_Nome"_s, {QString::fromUtf8(typed)}));
    q.settlePosition();
    // Up from the match to the first row, then down past it to the end.
    QStringList names;
    QList<int> keys;
    for (int r = q.recNo(); r >= 0; --r) {
      q.moveTo(r);
      names.prepend(q.fieldByName(u"Ls_Nome"_s).asString());
      keys << q.fieldByName(u"Ls_Codigo"_s).asInteger();
    }
    q.moveTo(int(names.size()));
    for (; !q.eof(); q.next()) {
      names << q.fieldByName(u"Ls_Nome"_s).asString();
      keys << q.fieldByName(u"Ls_Codigo"_s).asInteger();
    }
    EXPECT_EQ(names, reference);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(int(std::unique(keys.begin(), keys.end()) - keys.begin()), 1500);
    EXPECT_EQ(q.recordCount(), 1500);
  }
}

// A list with conditions of its own, with rows with no name and without:
// the match is the same, and every row is there once, the rows with no
// name where the engine sorts them.
TEST_F(KeyedLocateTest, AListWithConditionsStopsThereAndKeepsEveryRow) {
  for (const QString sql : {u"SELECT * FROM T_Lista WHERE Ls_Codigo > 3 ORDER BY Ls_Nome"_s,
                            u"SELECT * FROM T_Lista WHERE Ls_Nome IS NOT NULL ORDER BY Ls_Nome"_s}) {
    SCOPED_TRACE(sql.toStdString());
    useList(sql);
    const CountedAtOnce exact(5);
    for (const char *typed : {"zebra 2", "zz", "Zé 29", "banco 1", "ÉVO"}) {
      SCOPED_TRACE(typed);
      Query q(&conn);
      openList(q);
      const int at = expectedAt(QString::fromUtf8(typed));
      ASSERT_EQ(q.locate(u"Ls_Nome"_s, {QString::fromUtf8(typed)}), at >= 0);
      if (at < 0)
        continue;
      EXPECT_EQ(q.fieldByName(u"Ls_Nome"_s).asString(), reference[at]);
      q.settlePosition();
      EXPECT_EQ(q.recNo(), at);
      QStringList names;
      for (q.first(); !q.eof(); q.next())
        names << q.fieldByName(u"Ls_Nome"_s).asString();
      EXPECT_EQ(names, reference);
    }
  }
}

// Rows with no name sort first on both engines (last when descending), as
// the old server sorted them; a locate whose match is the first named row
// reads the rows before it, those without a name, in their place from
// either side, for a list with conditions of its own and one without, each
// way of counting the rows before the match.
TEST_F(KeyedLocateTest, RowsWithNoNameComeFirstAcrossALocate) {
  const int semNome = 1500 / 97;
  const struct {
    const char *sql;
    bool descending;
  } listas[] = {
      {"SELECT * FROM T_Lista ORDER BY Ls_Nome", false},
      {"SELECT * FROM T_Lista WHERE Ls_Codigo > 3 ORDER BY Ls_Nome", false},
      {"SELECT * FROM T_Lista ORDER BY Ls_Nome DESC", true},
  };
  for (const auto &l : listas) {
    SCOPED_TRACE(l.sql);
    useList(QString::fromUtf8(l.sql));
    const QStringList vazios(semNome, QString());
    EXPECT_EQ(l.descending ? reference.mid(reference.size() - semNome) : reference.mid(0, semNome), vazios);
    EXPECT_FALSE((l.descending ? reference[reference.size() - semNome - 1] : reference[semNome]).isEmpty());
    if (l.descending)
      continue;
    for (int atOnce : {400, 5}) {
      SCOPED_TRACE(atOnce);
      const CountedAtOnce exact(atOnce);
      // The first named row.
      const QString primeiro = reference[semNome];
      // A match far down first, so that the rows before the next one are
      // not read yet: that locate is keyed too.
      Query q(&conn);
      openList(q);
      ASSERT_TRUE(q.locate(u"Ls_Nome"_s, {u"zebra"_s}));
      ASSERT_TRUE(q.locate(u"Ls_Nome"_s, {primeiro}));
      EXPECT_EQ(q.fieldByName(u"Ls_Nome"_s).asString(), primeiro);
      QStringList names{primeiro};
      for (q.prior(); !q.bof(); q.prior())
        names.prepend(q.fieldByName(u"Ls_Nome"_s).asString());
      EXPECT_EQ(names, reference.mid(0, semNome + 1));
      q.settlePosition();
      EXPECT_EQ(q.recordCount(), reference.size());
      QStringList all;
      for (q.first(); !q.eof(); q.next())
        all << q.fieldByName(u"Ls_Nome"_s).asString();
      EXPECT_EQ(all, reference);
      // Counted, the match stands after those rows.
      Query again(&conn);
      openList(again);
      ASSERT_TRUE(again.locate(u"Ls_Nome"_s, {u"zebra"_s}));
      ASSERT_TRUE(again.locate(u"Ls_Nome"_s, {primeiro}));
      again.settlePosition();
      EXPECT_EQ(again.recNo(), semNome);
    }
  }
}

// Read up from a match placed for now: the count comes when the reading
// reaches the rows not counted, and moves the rows, the current one with
// them, to their true places; no row is lost or shown twice.
TEST_F(KeyedLocateTest, ReadingUpFromAMatchNotCountedPlacesEveryRow) {
  for (auto [window, atOnce] : {std::pair{100000, 5}, std::pair{300, 400}}) {
    for (const char *typed : {"zebra 2", "banco 1", "água 15", "ÉVO", "ÁGUIA", "aguap"}) {
      SCOPED_TRACE(typed);
      const CountWindow counted(window);
      const CountedAtOnce exact(atOnce);
      Query q(&conn);
      openList(q);
      ASSERT_TRUE(q.locate(u"Ls_Nome"_s, {QString::fromUtf8(typed)}));
      const int at = expectedAt(QString::fromUtf8(typed));
      QStringList names{q.fieldByName(u"Ls_Nome"_s).asString()};
      for (q.prior(); !q.bof(); q.prior())
        names.prepend(q.fieldByName(u"Ls_Nome"_s).asString());
      EXPECT_EQ(q.recNo(), 0);
      EXPECT_EQ(names, reference.mid(0, at + 1));
      q.moveTo(at);
      EXPECT_EQ(q.fieldByName(u"Ls_Nome"_s).asString(), reference[at]);
      for (q.next(); !q.eof(); q.next())
        names << q.fieldByName(u"Ls_Nome"_s).asString();
      EXPECT_EQ(names, reference);
    }
  }
}

// A pause in typing counts the rows before the match and tells the list,
// which shows the match at its true place.
TEST_F(KeyedLocateTest, APauseInTypingPlacesTheMatch) {
  const CountedAtOnce exact(5);
  Query q(&conn);
  openList(q);
  ASSERT_TRUE(q.locate(u"Ls_Nome"_s, {u"zebra 2"_s}));
  QSignalSpy told(&q, &Query::dataSetChanged);
  ASSERT_TRUE(told.wait(5000));
  EXPECT_EQ(q.recNo(), expectedAt(u"zebra 2"_s));
  EXPECT_EQ(q.fieldByName(u"Ls_Nome"_s).asString(), reference[expectedAt(u"zebra 2"_s)]);
  EXPECT_EQ(q.recordCount(), 1500);
}

} // namespace
