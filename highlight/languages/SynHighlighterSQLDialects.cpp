// The two dialects most used behind web pages today. PostgreSQL: dollar-quoted bodies
// ($$...$$, $fn$...$fn$) over any number of lines, "::" casts, E'...' strings with
// backslash escapes and $1 parameters. SQLite: ?, ?NNN, :name, @name and $name parameters
// and [bracketed] or `backquoted` names.
//
// An open dollar quote keeps its tag in the line state: the length in bits 8 to 12 and the
// tag in bits 13 to 31, exactly when it has up to two characters, else as a hash.
#include <cstdint>

#include "highlight/SynFindStop.h"
#include "highlight/languages/SynHighlighterSQL.h"
#include "highlight/languages/SynHighlighterSQLKeywords.h"

namespace SQLKeywords {

// The compiler joins these adjacent literals into one text, so the comma at the end of each
// continued line matters: without the one after "begin", the list would hold the single word
// "beginbetween".
const std::string_view kPostgreSQLReservedWords =
    "abort,all,alter,analyse,analyze,and,any,array,as,asc,asymmetric,authorization,begin,"
    "between,binary,both,by,cascade,case,cast,check,collate,collation,column,commit,"
    "concurrently,conflict,constraint,continue,copy,create,cross,current_catalog,"
    "current_date,current_role,current_schema,current_time,current_timestamp,current_user,"
    "database,declare,default,deferrable,delete,desc,distinct,do,domain,drop,else,elsif,end,"
    "exception,except,execute,exists,exit,explain,extension,false,fetch,following,for,"
    "foreign,freeze,from,full,function,grant,group,having,if,ilike,immutable,in,index,"
    "initially,inner,insert,intersect,into,is,isnull,join,key,language,lateral,leading,left,"
    "like,limit,listen,localtime,localtimestamp,loop,materialized,natural,not,nothing,"
    "notify,notnull,null,offset,on,only,or,order,outer,over,overlaps,owner,partition,"
    "perform,placing,preceding,primary,procedure,raise,range,recursive,references,replace,"
    "restrict,return,returning,returns,revoke,right,role,rollback,rows,schema,select,"
    "sequence,session_user,set,similar,some,stable,symmetric,system_user,table,tablesample,"
    "then,to,trailing,trigger,true,truncate,type,unbounded,union,unique,update,user,using,"
    "vacuum,values,variadic,verbose,view,volatile,when,where,while,window,with";

const std::string_view kPostgreSQLTypes =
    "bigint,bigserial,bit,bool,boolean,box,bytea,char,character,cidr,circle,date,decimal,"
    "double,float4,float8,inet,int,int2,int4,int8,integer,interval,json,jsonb,line,lseg,"
    "macaddr,money,numeric,path,point,polygon,precision,real,record,serial,smallint,"
    "smallserial,text,time,timestamp,timestamptz,timetz,tsquery,tsvector,uuid,varchar,"
    "varying,void,xml";

const std::string_view kPostgreSQLFunctions =
    "abs,array_agg,array_length,avg,ceil,coalesce,concat,count,currval,date_part,"
    "date_trunc,dense_rank,extract,floor,format,generate_series,greatest,jsonb_agg,"
    "jsonb_build_object,json_agg,json_build_object,lag,lead,least,length,lower,max,min,"
    "nextval,now,nullif,rank,regexp_replace,round,row_number,setval,split_part,string_agg,"
    "substring,sum,to_char,to_date,to_timestamp,trim,unnest,upper";

const std::string_view kSQLiteReservedWords =
    "abort,action,add,after,all,alter,always,analyze,and,as,asc,attach,autoincrement,before,"
    "begin,between,by,cascade,case,cast,check,collate,column,commit,conflict,constraint,"
    "create,cross,current,current_date,current_time,current_timestamp,database,default,"
    "deferrable,deferred,delete,desc,detach,distinct,do,drop,each,else,end,escape,except,"
    "exclude,exclusive,exists,explain,fail,filter,first,following,for,foreign,from,full,"
    "generated,glob,group,groups,having,if,ignore,immediate,in,index,indexed,initially,"
    "inner,insert,instead,intersect,into,is,isnull,join,key,last,left,like,limit,match,"
    "materialized,natural,no,not,nothing,notnull,null,nulls,of,offset,on,or,order,others,"
    "outer,over,partition,plan,pragma,preceding,primary,query,raise,range,recursive,"
    "references,regexp,reindex,release,rename,replace,restrict,returning,right,rollback,"
    "row,rows,savepoint,select,set,table,temp,temporary,then,ties,to,transaction,trigger,"
    "unbounded,union,unique,update,using,vacuum,values,view,virtual,when,where,window,with,"
    "without";

const std::string_view kSQLiteTypes = "any,blob,int,integer,numeric,real,text";

const std::string_view kSQLiteFunctions =
    "abs,avg,changes,char,coalesce,count,date,datetime,group_concat,hex,ifnull,iif,instr,"
    "json,json_array,json_extract,json_object,julianday,last_insert_rowid,length,"
    "likelihood,lower,ltrim,max,min,nullif,printf,quote,random,randomblob,round,rtrim,"
    "sqlite_version,strftime,substr,substring,sum,time,total,total_changes,trim,typeof,"
    "unicode,unixepoch,upper,zeroblob";

}  // namespace SQLKeywords

namespace {

using K = TSQLTokenKind;
using R = TSQLRange;

// Bytes from 0x80 up count as tag characters, so a UTF-8 name passes byte by byte without being
// decoded. "$" is left out, which is what lets a tag scan stop at its closing dollar.
constexpr bool IsTagChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '_' || c >= 0x80;
}
constexpr bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
// NUL ends the line text. CR and LF are tested too because a line may still carry its break, and
// no token below may run across one.
constexpr bool IsBreak(unsigned char c) {
  return c == 0 || c == '\r' || c == '\n';
}

// The longest length that five bits can hold, and five bits (8 to 12) are what the line state
// gives the length. Raising it would spill into the tag code.
constexpr int kMaxTag = 31;

// Packs the tag into at most 19 bits, the room left above bit 12. One or two bytes are stored as
// they are, first byte lowest: "fn" gives 0x6E66. An empty tag gives 0.
TLineState TagCode(const char* tag, int length) {
  std::uint32_t code = 0;
  if (length <= 2) {
    for (int i = 0; i < length; ++i)
      code |= static_cast<std::uint32_t>(static_cast<unsigned char>(tag[i])) << (8 * i);
    return code;
  }
  // A longer tag is reduced by 32-bit FNV-1a and cut to its low 19 bits. The unsigned type
  // matters, since the multiplication is meant to wrap.
  code = 2166136261u;
  for (int i = 0; i < length; ++i) code = (code ^ static_cast<unsigned char>(tag[i])) * 16777619u;
  return code & 0x7FFFF;
}

// For "fn" the parts are 3, 2 << 8 and 0x6E66 << 13, together 0xDCCC203; for a bare "$$" the state
// is just 3. DollarBody takes the value apart with the same shifts, so both must change together.
TLineState DollarState(const char* tag, int length) {
  return static_cast<TLineState>(R::DollarQuoted) | static_cast<TLineState>(length) << 8 |
         TagCode(tag, length) << 13;
}

// The length of the tag of a "$tag$" at `p` (the first "$"), or -1. A tag does not start
// with a digit.
int TagAt(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  if (b[0] != '$') return -1;
  if (IsDigit(b[1])) return -1;
  // Counts from the byte after the first dollar, so n - 1 is the tag length: "$$" gives 0 and
  // "$fn$" gives 2. NUL is not a tag character, so the loop cannot pass the end of the line. With
  // 32 tag characters it stops on the last of them instead of a dollar, and the answer is -1.
  int n = 1;
  while (IsTagChar(b[n]) && n <= kMaxTag) ++n;
  if (b[n] != '$' || n - 1 > kMaxTag) return -1;
  return n - 1;
}

}  // namespace

// Takes one token. An open dollar quote comes first, because inside it no byte has its usual
// meaning; then the dialect's own openings are tried, and whatever none of them claims goes to the
// ordinary rule for its first byte.
void TSynSQLSyn::NewDialectProc() {
  const bool postgres = m_dialect == TSQLDialect::sqlPostgreSQL;
  if (postgres && (m_range & 0xFF) == static_cast<TLineState>(R::DollarQuoted)) {
    if (((m_range >> 8) & 0x1F) <= kMaxTag) {
      // The state is left alone here, so the quote is still open when the next line starts.
      if (At() == 0) {
        SetKind(K::EndOfLine);
        return;
      }
      // A line break left in the text is a token of its own, or the body would stop at it
      // without taking a byte, again and again.
      if (At() == '\r' || At() == '\n') return m_dispatch[At()](*this);
      SetKind(K::String);
      DollarBody();
      return;
    }
    SetRange(R::Normal);  // not a state this scanner leaves
  }
  const unsigned char c = At();
  if (postgres) {
    if (c == '$') {
      // With -1 the dollar opens no quote, and the code falls through to the parameter test and
      // then to the dispatch.
      const int tag = TagAt(m_line + m_run);
      if (tag >= 0) {
        SetKind(K::String);
        // m_run moves on during the search, so the start of the tag is kept for the byte
        // comparison below.
        const int tagStart = m_run + 1;
        m_run += tag + 2;
        // The state is set before the search: if the line ends first, the plain return already
        // leaves the quote open for the next line.
        m_range = DollarState(m_line + tagStart, tag);
        // The opening line has the tag itself to look for.
        for (;;) {
          m_run = FindStop<false, '\n', '\r', '$'>(m_line, m_run);
          if (IsBreak(At())) return;
          // Comparing lengths first rules out most other tags, and the bytes are compared only
          // when the lengths agree.
          if (TagAt(m_line + m_run) == tag) {
            int i = 0;
            while (i < tag && m_line[m_run + 1 + i] == m_line[tagStart + i]) ++i;
            if (i == tag) {
              m_run += tag + 2;
              SetRange(R::Normal);
              return;
            }
          }
          // Steps over one dollar, not over the whole foreign tag, because its second dollar may
          // open the real closer: in "$x$fn$" the tag "x" fails and the next stop finds "$fn$".
          ++m_run;
        }
      }
      if (IsDigit(At(1))) return ParameterProc();
    } else if (c == ':' && At(1) == ':') {
      // Both colons are taken as one symbol, so the second cannot start a token of its own.
      SetKind(K::Symbol);
      m_run += 2;
      return;
    } else if ((c == 'E' || c == 'e') && At(1) == '\'') {
      return EscapeStringProc();
    }
  } else {
    switch (c) {
      case '?':
      case ':':
      case '@':
      case '$':
        // "?" may stand alone, while the other three need a name character after them. A lone "@"
        // therefore leaves the switch and gets its ordinary rule.
        if ((c == '?' || IsTagChar(At(1))) && !(c == ':' && At(1) == ':')) return ParameterProc();
        break;
      case '[':
      case '`': {
        // A quoted name, closed on its line.
        const unsigned char close = c == '[' ? ']' : '`';
        // Looks ahead with a local position, so nothing is consumed until the closing byte is
        // found. If the line ends first, only the opening byte's ordinary rule applies.
        int run = m_run + 1;
        while (!IsBreak(static_cast<unsigned char>(m_line[run])) && m_line[run] != close) ++run;
        if (m_line[run] == close) {
          SetKind(K::Identifier);
          m_run = run + 1;
          return;
        }
        break;
      }
      default:
        break;
    }
  }
  m_dispatch[c](*this);
}

// Continues a body opened on an earlier line. The tag's text is not at hand here, so a candidate
// closes the quote when both its length and its code equal those in the state. The caller has
// already dealt with NUL, CR and LF at the start, so at least one byte is taken.
void TSynSQLSyn::DollarBody() {
  const int tag = static_cast<int>((m_range >> 8) & 0x1F);
  const TLineState code = m_range >> 13;
  for (;;) {
    m_run = FindStop<false, '\n', '\r', '$'>(m_line, m_run);
    if (IsBreak(At())) return;  // still open
    if (TagAt(m_line + m_run) == tag && TagCode(m_line + m_run + 1, tag) == code) {
      m_run += tag + 2;
      // Back to Normal right after the closer, so the rest of the line is scanned as ordinary SQL.
      SetRange(R::Normal);
      return;
    }
    ++m_run;
  }
}

void TSynSQLSyn::EscapeStringProc() {
  // E'...' with backslash escapes; a doubled quote stays inside too.
  SetKind(K::String);
  // Passes the "E" and the opening quote together; otherwise that quote would be read as the
  // closing one.
  m_run += 2;
  for (;;) {
    const unsigned char c = At();
    if (IsBreak(c)) return;  // unterminated: ends with its line
    // A backslash that is last on the line is not paired, since a step of two would jump over the
    // end. In E'a''b\'c' the doubled quote and the escaped one are each passed as a pair, and the
    // final quote ends the token.
    if (c == '\\' && !IsBreak(At(1))) {
      m_run += 2;
    } else if (c == '\'') {
      if (At(1) != '\'') {
        ++m_run;
        return;
      }
      m_run += 2;
    } else {
      ++m_run;
    }
  }
}

// The first byte is taken unchecked, as the caller has tested it. A bare "?" gives a token of one
// byte, "?12" one of three.
void TSynSQLSyn::ParameterProc() {
  SetKind(K::Variable);
  ++m_run;
  while (IsTagChar(At())) ++m_run;
}
