<%@ Language="VBScript" %>
<html>
<script language="vbscript" runat="server">
Function Twice(n)
  Twice = n * 2
End Function
</script>
<script>var n = <%= Twice(2) %>;</script>
<style>p { color: red; }</style><% Response.Write "x" %>
<p><% If n > 1 Then %>big<% End If %></p>
</html>
