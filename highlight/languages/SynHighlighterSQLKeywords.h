// The keyword lists of the SQL highlighter: one comma-separated text per list, grouped by
// the dialect that adds them to its keyword table. The words are data, spelled as the lists
// have them ("ACSII" and "COMMITED" included); the tests pin each list's word count.
#pragma once

#include <string_view>

namespace SQLKeywords {

// sqlStandard
extern const std::string_view kStandardReservedWords;  // 126 words, kind Key

// sqlInterbase6
extern const std::string_view kInterbaseTypes;          // 13 words, kind DataType
extern const std::string_view kInterbaseFunctions;      // 8 words, kind Function
extern const std::string_view kInterbaseReservedWords;  // 251 words, kind Key

// sqlMSSQL7
extern const std::string_view kMSSQL7ReservedWords;  // 197 words, kind Key
extern const std::string_view kMSSQL7Types;          // 24 words, kind DataType
extern const std::string_view kMSSQL7Functions;      // 139 words, kind Function

// sqlMySQL
extern const std::string_view kMySQLReservedWords;  // 161 words, kind Key
extern const std::string_view kMySQLTypes;          // 27 words, kind DataType
extern const std::string_view kMySQLFunctions;      // 143 words, kind Function

// sqlOracle
extern const std::string_view kOracleReservedWords;  // 378 words, kind Key
extern const std::string_view kOracleTypes;          // 31 words, kind DataType
extern const std::string_view kOracleExceptions;     // 20 words, kind Exception
extern const std::string_view kOracleFunctions;      // 151 words, kind Function
extern const std::string_view kOracleRemarkWords;    // 4 words, kind Comment
extern const std::string_view kOraclePackages;       // 116 words, kind DefaultPackage
extern const std::string_view kPLSQLWords;           // 124 words, kind PLSQL
extern const std::string_view kSQLPlusCommands;      // 62 words, kind SQLPlus

// sqlSybase
extern const std::string_view kSybaseReservedWords;  // 373 words, kind Key

// sqlIngres
extern const std::string_view kIngresTypes;          // 23 words, kind DataType
extern const std::string_view kIngresReservedWords;  // 315 words, kind Key
extern const std::string_view kIngresFunctions;      // 102 words, kind Function

// sqlMSSQL2K
extern const std::string_view kMSSQL2000ReservedWords;  // 171 words, kind Key
extern const std::string_view kMSSQL2000Types;          // 29 words, kind DataType
extern const std::string_view kMSSQL2000Functions;      // 168 words, kind Function

// sqlPostgreSQL and sqlSQLite (SynHighlighterSQLDialects.cpp)
extern const std::string_view kPostgreSQLReservedWords;  // kind Key
extern const std::string_view kPostgreSQLTypes;          // kind DataType
extern const std::string_view kPostgreSQLFunctions;      // kind Function
extern const std::string_view kSQLiteReservedWords;      // kind Key
extern const std::string_view kSQLiteTypes;              // kind DataType
extern const std::string_view kSQLiteFunctions;          // kind Function

}  // namespace SQLKeywords
