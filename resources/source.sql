-- The empty database copied into every new project as inputcfg.mdb, playlist.mdb and scheduler.mdb.
-- The build turns this text into source.mdb beside the program.
--
-- [List]: one row per input association, playlist entry or schedule spot.
--   NPlaylist  input associations: 1; playlists: the playlist number; schedules: the spot's day
--   Pos        combination number 1..255, place in the playlist, or place 1..8 in the segment
--   FileName   the MP3 file's name with extension; compared exactly
--   FilePath   its folder with a trailing separator; compared exactly
--   Alias      the name the file gets on the memory card; NULL until the editor's save sets it
--   IDSched    schedules: ID of the spot's segment in [HEAD]
-- [HEAD]: one row per schedule segment or named playlist.
--   NScheduler the segment's day, or the number a playlist name stands for
--   StartTime  the segment's start as text 'HH:MM:00', which sorts and compares like the time
--   Descript   a playlist name; it becomes a file name on the card, so case does not count
-- IDs only ever grow (AUTOINCREMENT): the newest row always has the highest ID.

PRAGMA user_version = 1;

CREATE TABLE [List] (
  [ID]        INTEGER PRIMARY KEY AUTOINCREMENT,
  [NPlaylist] INTEGER,
  [Pos]       INTEGER,
  [FileName]  TEXT COLLATE BINARY,
  [FilePath]  TEXT COLLATE BINARY,
  [Alias]     TEXT COLLATE BINARY,
  [IDSched]   INTEGER
);

CREATE TABLE [HEAD] (
  [ID]         INTEGER PRIMARY KEY AUTOINCREMENT,
  [NScheduler] INTEGER,
  [StartTime]  TEXT CHECK ([StartTime] IS NULL OR ([StartTime] GLOB '[0-2][0-9]:[0-5][0-9]:00' AND [StartTime] < '24')),
  [Descript]   TEXT COLLATE NOCASE
);
