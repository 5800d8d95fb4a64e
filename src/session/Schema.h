#pragma once
// Every table layout of the program, gathered from the modules that own them.
namespace db { class Catalog; }

void declareSchema(db::Catalog& catalog);
